/*
 * Moves bytes between callers and either a stdio FILE or a heap block, and reports trouble through
 * return values. The stdio side forwards to the C library once it has checked that a file is
 * present. The memory side keeps its position apart from the data length, and one ownership flag
 * decides whether the block may be reallocated and freed here.
 */
#include "platform/image/xfile.h"

#include <cstdlib>
#include <cstring>

bool CxIOFile::Open(const char* filename, const char* mode) {
  if (fp_ || !filename || !mode) return false;
  fp_ = std::fopen(filename, mode);
  owned_ = fp_ != nullptr;
  return fp_ != nullptr;
}

bool CxIOFile::Close() {
  bool ok = true;
  // A FILE given to the constructor is neither closed nor forgotten here. A second call does
  // nothing and answers true, so the destructor can follow an explicit Close.
  if (fp_ && owned_) ok = std::fclose(fp_) == 0;
  if (owned_) fp_ = nullptr;
  owned_ = false;
  return ok;
}

size_t CxIOFile::Read(void* buffer, size_t size, size_t count) {
  return fp_ ? std::fread(buffer, size, count, fp_) : 0;
}

size_t CxIOFile::Write(const void* buffer, size_t size, size_t count) {
  return fp_ ? std::fwrite(buffer, size, count, fp_) : 0;
}

bool CxIOFile::Seek(std::int64_t offset, int origin) {
  return fp_ && fseeko(fp_, static_cast<off_t>(offset), origin) == 0;
}

std::int64_t CxIOFile::Tell() {
  return fp_ ? static_cast<std::int64_t>(ftello(fp_)) : -1;
}

// Measures by seeking to the end, then returns to the saved position so a caller can read on from
// there.
std::int64_t CxIOFile::Size() {
  if (!fp_) return -1;
  off_t here = ftello(fp_);
  if (here < 0 || fseeko(fp_, 0, SEEK_END) != 0) return -1;
  off_t end = ftello(fp_);
  if (fseeko(fp_, here, SEEK_SET) != 0) return -1;
  return end;
}

bool CxIOFile::Flush() {
  return fp_ && std::fflush(fp_) == 0;
}
bool CxIOFile::Eof() {
  return !fp_ || std::feof(fp_) != 0;
}
long CxIOFile::Error() {
  return !fp_ ? 1 : std::ferror(fp_);
}

CxMemFile::CxMemFile(unsigned char* buffer, size_t size) {
  if (buffer) {
    buf_ = buffer;
    size_ = capacity_ = size;
    owned_ = false;
  }
}

CxMemFile::~CxMemFile() {
  if (owned_) std::free(buf_);
}

unsigned char* CxMemFile::GetBuffer(bool bDetachBuffer) {
  unsigned char* b = buf_;
  if (bDetachBuffer) {
    if (!owned_ && buf_) {  // hand over a copy the caller may free
      b = static_cast<unsigned char*>(std::malloc(size_ ? size_ : 1));
      if (b && size_) std::memcpy(b, buf_, size_);
    }
    // The block is dropped without being freed: it now belongs to the caller, or was borrowed and
    // has been copied.
    buf_ = nullptr;
    size_ = capacity_ = 0;
    pos_ = 0;
    owned_ = true;
  }
  return b;
}

bool CxMemFile::reserve_(size_t need) {
  if (need <= capacity_) return true;
  // Capacity doubles from at least 4096, so a need of 10000 from empty gives 16384. A borrowed
  // block is copied, never reallocated.
  size_t cap = capacity_ < 4096 ? 4096 : capacity_;
  while (cap < need) {
    if (cap > (SIZE_MAX / 2)) return false;
    cap *= 2;
  }
  unsigned char* nb;
  if (owned_) {
    nb = static_cast<unsigned char*>(std::realloc(buf_, cap));
  } else {
    nb = static_cast<unsigned char*>(std::malloc(cap));
    if (nb && size_) std::memcpy(nb, buf_, size_);
  }
  if (!nb) return false;
  buf_ = nb;
  capacity_ = cap;
  owned_ = true;
  return true;
}

size_t CxMemFile::Read(void* buffer, size_t size, size_t count) {
  if (!buffer || size == 0 || count == 0 || pos_ >= static_cast<std::int64_t>(size_)) return 0;
  size_t avail = size_ - static_cast<size_t>(pos_);
  // Only whole items move: with 10 bytes left and items of 4, two are read and 2 bytes stay
  // unread.
  size_t items = avail / size;
  if (items > count) items = count;
  std::memcpy(buffer, buf_ + pos_, items * size);
  pos_ += static_cast<std::int64_t>(items * size);
  return items;
}

size_t CxMemFile::Write(const void* buffer, size_t size, size_t count) {
  if (!buffer || size == 0 || count == 0) return 0;
  if (count > SIZE_MAX / size) return 0;
  size_t n = size * count;
  size_t end = static_cast<size_t>(pos_) + n;
  if (end < n || !reserve_(end)) {
    error_ = true;
    return 0;
  }
  // A seek may have gone past the end; the gap is zeroed because fresh heap memory holds arbitrary
  // bytes.
  if (static_cast<size_t>(pos_) > size_)
    std::memset(buf_ + size_, 0, static_cast<size_t>(pos_) - size_);
  std::memcpy(buf_ + pos_, buffer, n);
  pos_ = static_cast<std::int64_t>(end);
  if (end > size_) size_ = end;
  return count;
}

bool CxMemFile::Seek(std::int64_t offset, int origin) {
  std::int64_t base = origin == SEEK_SET   ? 0
                      : origin == SEEK_CUR ? pos_
                                           : static_cast<std::int64_t>(size_);
  std::int64_t target = base + offset;
  if (target < 0) return false;
  pos_ = target;
  return true;
}
