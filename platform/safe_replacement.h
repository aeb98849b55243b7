// What keeps a written file from being turned against the machine where
// other users may write the directory: symbolic links followed only where
// their owner may be trusted, and the staging file of a safe replacement (a
// hidden new file beside the old one, renamed over it once complete):
// locked while it is written, so that dead runs' ones can be told from live
// ones and removed, and given an owner, group and mode that hand the file
// to nobody who could not have it already. Every failure stops the program
// with RuntimeError and its DOS error number.
#pragma once
#include <string>

// The path with each symbolic link on it followed, where it may be: in a
// sticky directory that others may write, only a link that belongs to this
// process's user or to the directory's owner (the rule of the kernel's
// fs.protected_symlinks, kept whatever that is set to). 0 with the path in
// `followed`, or the error that stops the create: EACCES for a link that
// may not be followed. A last component that is not there is a new file; a
// path without links is given back as it stands.
int FollowLinks(const std::string& nativePath, std::string& followed);

// Makes the staging file for `nativePath` (a link-free path in an existing
// directory, which the program names `name`), with its path in
// `stagingPath` and open at `descriptor` (set as soon as it is made, so
// that a stop leaves both to the writer to remove), locked (flock) until it
// has been put in place. The staging files of that name left by dead runs
// are removed first: those whose lock can be taken.
//
// The new file keeps the old one's owner when that is the directory's owner
// or this user, and its group when this user belongs to it or it is the
// directory's group; what is not kept is this user's, as for any new file,
// and a set-id bit goes with it. The mode is the old file's, else 0666 less
// the umask. The owner is given before the mode, since a change of owner
// clears the set-id bits. A failure to give them stops the create with
// access denied; only a user who may not give a file away (EPERM) keeps it.
void CreateStagingFile(const std::string& nativePath, const std::string& name, std::string& stagingPath,
                       int& descriptor);
