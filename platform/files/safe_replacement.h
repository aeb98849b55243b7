// What keeps a written file from being turned against the machine where
// other users may write the directory (the links on its path are the
// directory walk's): the staging file of a safe replacement (a
// hidden new file beside the old one, renamed over it once complete):
// locked while it is written, so that dead runs' ones can be told from live
// ones and removed, and given an owner, group and mode that hand the file
// to nobody who could not have it already. Every failure stops the program
// with RuntimeError and its DOS error number.
#pragma once
#include <sys/stat.h>

#include <string>

struct WalkedPath;

// The staging files of the walked file left by dead runs, removed: those of
// its name beside it (".NAME.new-" and six characters of their own) that
// are regular files of one link and whose lock can be taken, as a live run
// holds its own until its file is in place; each removed only while the
// file locked still has its link, as seen on its descriptor. Does what it
// can and never fails.
void RemoveDeadStagingFiles(const WalkedPath& place);

// Makes the staging file for the walked file `place` (which the program
// names `name`, at `nativePath` for reports), exclusive in the same
// directory, with its name in `stagingName`, its path in `stagingPath` and
// open at `descriptor` (set as soon as it is made, so that a stop leaves
// both to the writer to remove), locked (flock) until it has been put in
// place. The staging files of that name left by dead runs are removed
// first.
//
// Its owner, group and mode come from `replaced`, the regular file it is to
// replace as the caller found it (nullptr: none), so that nothing put in
// its place since gives its own. The new file keeps the old one's owner
// when that is the directory's owner or this user, and its group when this
// user belongs to it or it is the directory's group; what is not kept is
// this user's, as for any new file. The mode is the old file's, less the
// right to write of group and others where the old owner is not one kept
// so, and of the group where the new file does not get the old group
// (nobody new may then write it); a set-id bit only where the old file was
// this user's; 0666 less the umask for a new file. The owner is given
// before the mode, since a change of owner clears the set-id bits. A
// failure to give them stops the create with access denied; only a user
// who may not give a file away (EPERM) keeps it.
void CreateStagingFile(const WalkedPath& place, const std::string& nativePath, const std::string& name,
                       const struct stat* replaced, std::string& stagingName, std::string& stagingPath,
                       int& descriptor);
