// What keeps a written file from being turned against the machine where
// other users may write the directory: symbolic links followed only where
// their owner may be trusted, and the staging file of a safe replacement (a
// hidden new file beside the old one, renamed over it once complete):
// locked while it is written, so that dead runs' ones can be told from live
// ones and removed, and given an owner, group and mode that hand the file
// to nobody who could not have it already. Every failure stops the program
// with RuntimeError and its DOS error number.
#pragma once
#include <sys/stat.h>

#include <string>

// The path with each symbolic link on it followed, where it may be: in a
// sticky directory that others may write, only a link that belongs to this
// process's user or to the directory's owner (the rule of the kernel's
// fs.protected_symlinks, kept whatever that is set to). 0 with the path in
// `followed`, or the error that stops the create: EACCES for a link that
// may not be followed. A last component that is not there is a new file; a
// path without links is given back as it stands.
int FollowLinks(const std::string& nativePath, std::string& followed);

// The staging files of `nativePath` left by dead runs, removed: those of
// its name beside it (".NAME.new-" and the six characters of mkstemp) that
// are regular files of one name and whose lock can be taken, as a live run
// holds its own until its file is in place. Does what it can and never
// fails.
void RemoveDeadStagingFiles(const std::string& nativePath);

// Makes the staging file for `nativePath` (a link-free path in an existing
// directory, which the program names `name`), with its path in
// `stagingPath` and open at `descriptor` (set as soon as it is made, so
// that a stop leaves both to the writer to remove), locked (flock) until it
// has been put in place. The staging files of that name left by dead runs
// are removed first.
//
// Its owner, group and mode come from `replaced`, the regular file it is to
// replace as the caller found it (nullptr: none), so that nothing put in
// its place since gives its own. The new file keeps the old one's owner
// when that is the directory's owner or this user, and its group when this
// user belongs to it or it is the directory's group; what is not kept is
// this user's, as for any new file, and a set-id bit goes with it. The mode
// is the old file's, less the right to write of group and others where the
// old owner is not one kept so, and of the group where the old group is not
// (nobody new may then write this user's file); 0666 less the umask for a
// new file. The owner is given before the mode, since a change of owner
// clears the set-id bits. A failure to give them stops the create with
// access denied; only a user who may not give a file away (EPERM) keeps it,
// with the rights to write that the old owner and group chose.
void CreateStagingFile(const std::string& nativePath, const std::string& name, const struct stat* replaced,
                       std::string& stagingPath, int& descriptor);
