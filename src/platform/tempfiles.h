#pragma once
// Files the writer makes beside a target: names that fit an 8.3 file system (~VD?????.TMP for a
// new file on its way, ~VB?????.BAK for a backup copy), made with O_EXCL; the last two of the
// five letters are a mark of this program and the saving user. A temporary file is locked
// (flock) while its save runs. The next save into the folder removes the ones a killed save left
// behind: its own user's, with the mark, unlocked and older than any save takes.
#include <QByteArray>
#include <sys/types.h>

struct TempFile
{
    int fd = -1; // open for writing
    int lockFd = -1; // holds the lock; -1 for a backup copy
    QByteArray name; // inside the folder
};

// Creates a temporary file (backup false) or a backup copy in the folder of dirFd. Returns fd
// -1 with errno set when none can be made.
TempFile createFileBeside(int dirFd, mode_t mode, bool backup);
// Closes both descriptors of a temporary file; the name stays.
void closeTempFile(TempFile &file);
// Removes the temporary files of earlier saves that nobody holds any more; nobody else's.
void removeStaleTempFiles(int dirFd);
