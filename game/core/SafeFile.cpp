#include "SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

const char kFileTaken[] = "a file of that name exists";

namespace {

enum { kPathMost = 4096 };

const char* Why(int error) {
  switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return "the disk is full";
    case EACCES:
    case EPERM:
    case EROFS: return "the folder cannot be written";
    case ENOENT:
    case ENOTDIR: return "the folder does not exist";
    case ENAMETOOLONG: return "the name is too long";
    case EEXIST: return kFileTaken;
    case ELOOP: return "it is a link, not a plain file";
    default: return "it cannot be written";
  }
}

// A name of its own beside the target, hidden and never taken for a level or a replay.
bool TemporaryBeside(const char* path, char (&temporary)[kPathMost]) {
  static unsigned made;
  const char* slash = strrchr(path, '/');
  const int folder = slash ? (int)(slash - path) + 1 : 0;
  const int n = snprintf(temporary, sizeof temporary, "%.*s.%s.%d-%u.part", folder, path,
                         path + folder, (int)getpid(), ++made);
  return n > 0 && n < (int)sizeof temporary;
}

bool WriteAll(int fd, const void* bytes, size_t size) {
  const char* at = (const char*)bytes;
  while (size > 0) {
    const ssize_t n = write(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    at += n;
    size -= (size_t)n;
  }
  return true;
}

#ifdef __EMSCRIPTEN__
// The page keeps what is written in the browser's lasting store, once the file is whole: its
// fsync would wait for that store inside the frame, which the page's frame loop cannot do.
extern "C" void KVWebFilesWritten();
bool Flush(int) { return true; }
void SyncFolder(const char*) { KVWebFilesWritten(); }
#else
bool Flush(int fd) { return fsync(fd) == 0; }

// The folder part of a path ("." for a bare name), into `folder`; false when it does not fit.
bool FolderOf(const char* path, char (&folder)[kPathMost]) {
  const char* slash = strrchr(path, '/');
  if (!slash) return snprintf(folder, sizeof folder, ".") > 0;
  const int length = slash == path ? 1 : (int)(slash - path);
  return snprintf(folder, sizeof folder, "%.*s", length, path) < (int)sizeof folder;
}

// The rename itself is on the disk only once its folder is.
void SyncFolder(const char* path) {
  char folder[kPathMost];
  if (!FolderOf(path, folder)) return;
  const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}
#endif

}  // namespace

bool PathTaken(const char* path) {
  struct stat st;
  return lstat(path, &st) == 0;
}

const char* WriteFileSafely(const char* path, const void* bytes, size_t size,
                            FileWriteMode mode) {
  const char* slash = strrchr(path, '/');
  if (!path[0] || (slash && !slash[1])) return "it names no file";
  struct stat st;
  if (lstat(path, &st) == 0) {
    if (mode == FILE_NEW_ONLY) return Why(EEXIST);
    if (S_ISLNK(st.st_mode)) return Why(ELOOP);
    if (!S_ISREG(st.st_mode)) return "it is not a plain file";
  }
  char temporary[kPathMost];
  if (!TemporaryBeside(path, temporary)) return Why(ENAMETOOLONG);
  const int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return Why(errno);
  bool done = WriteAll(fd, bytes, size) && Flush(fd);
  int error = errno;
  if (close(fd) != 0 && done) {
    done = false;
    error = errno;
  }
  if (done && mode == FILE_NEW_ONLY) {
    // A second name for the finished file fails when the name was taken meanwhile; where the
    // file system has no second names (the browser's), nothing else writes there.
    if (link(temporary, path) == 0) {
      unlink(temporary);
      SyncFolder(path);
      return nullptr;
    }
    error = errno;
    done = error != EEXIST && !PathTaken(path);
  }
  if (done && rename(temporary, path) == 0) {
    SyncFolder(path);
    return nullptr;
  }
  if (done) error = errno;
  unlink(temporary);
  return Why(error);
}

bool RemoveFileSafely(const char* path) {
  if (unlink(path) != 0) return false;
  SyncFolder(path);
  return true;
}

bool MoveFileSafely(const char* path, const char* to) {
  if (rename(path, to) != 0) return false;
  SyncFolder(to);
  return true;
}

const char* ReadFileSafely(const char* path, void* bytes, size_t limit, size_t* size) {
  // Without blocking: a FIFO would otherwise wait for a writer that never comes.
  const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ELOOP ? "is a link, not a plain file" : "cannot be read";
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return "is not a plain file";
  }
  if ((unsigned long long)st.st_size > limit) {
    close(fd);
    return "is too large";
  }
  size_t got = 0;
  char* at = (char*)bytes;
  for (;;) {
    // One byte past the limit tells a file that grew since fstat.
    char spare;
    const bool full = got == limit;
    const ssize_t n = full ? read(fd, &spare, 1) : read(fd, at + got, limit - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return "cannot be read";
    }
    if (n == 0) break;
    if (full) {
      close(fd);
      return "is too large";
    }
    got += (size_t)n;
  }
  close(fd);
  *size = got;
  return nullptr;
}

const char* FolderWritable(const char* folder) {
  char probe[kPathMost];
  const int n = snprintf(probe, sizeof probe, "%s/.farvane-probe-%d", folder, (int)getpid());
  if (n <= 0 || n >= (int)sizeof probe) return Why(ENAMETOOLONG);
  const int fd = open(probe, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Why(errno);
  close(fd);
  unlink(probe);
  return nullptr;
}

const char* PlayerDataFolder() {
  static std::string folder;
  const char* data = getenv("XDG_DATA_HOME");
  const char* home = getenv("HOME");
  // A relative XDG_DATA_HOME is to be ignored; without HOME there is nowhere of the player's.
  if (data && data[0] == '/') folder = std::string(data) + "/farvane";
  else if (home && home[0] == '/') folder = std::string(home) + "/.local/share/farvane";
  else return nullptr;
  return folder.c_str();
}

bool MakeFolders(const char* path) {
  std::string part = path;
  for (size_t at = part.find('/', 1); at != std::string::npos; at = part.find('/', at + 1)) {
    part[at] = '\0';
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    part[at] = '/';
  }
  return mkdir(part.c_str(), 0755) == 0 || errno == EEXIST;
}
