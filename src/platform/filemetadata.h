#pragma once
// What a replacement file must take over from the file it replaces, so that renaming it over the
// old one loses nothing the user set: owner and group, mode bits, the access ACL and the other
// extended attributes. Where any of it cannot be set on the new file (another user's file, an
// attribute only the system may set), the writer writes in place instead.
#include <sys/stat.h>

// Copies the metadata of the file at oldPath (its stat in old) onto the open file fd. Returns
// false, with nothing promised about fd, when some of it could not be carried over.
bool carryMetadata(const char *oldPath, const struct stat &old, int fd);
