#pragma once
// CxFile, CxIOFile, CxMemFile: the byte streams CxImage reads and writes.
//
// CxFile is the abstract stream (read, write, seek, size); CxIOFile wraps a stdio
// FILE; CxMemFile is a growable memory buffer. CxImage uses them to read whole image
// files and to collect encoded output; hosts may pass their own CxFile to
// CxImage::Decode/Encode. Positions and sizes are bytes. No call throws.

#include <cstddef>
#include <cstdint>
#include <cstdio>

class CxFile {
 public:
  virtual ~CxFile() = default;
  // Reads up to size*count bytes into buffer; answers the number of whole items read.
  virtual size_t Read(void* buffer, size_t size, size_t count) = 0;
  // Writes size*count bytes; answers the number of whole items written.
  virtual size_t Write(const void* buffer, size_t size, size_t count) = 0;
  // origin: SEEK_SET, SEEK_CUR or SEEK_END. False when the target is before 0.
  virtual bool Seek(std::int64_t offset, int origin) = 0;
  virtual std::int64_t Tell() = 0;
  // Total size in bytes, or -1 when unknown.
  virtual std::int64_t Size() = 0;
  virtual bool Flush() = 0;
  virtual bool Eof() = 0;
  virtual long Error() = 0;
  virtual bool PutC(unsigned char c) { return Write(&c, 1, 1) == 1; }
  // Next byte, or EOF (-1).
  virtual long GetC() {
    unsigned char c = 0;
    return Read(&c, 1, 1) == 1 ? c : EOF;
  }
};

// A stdio file. Owns the FILE it opened itself; a FILE passed to the constructor stays
// the caller's.
class CxIOFile : public CxFile {
 public:
  explicit CxIOFile(FILE* fp = nullptr) : fp_(fp) {}
  ~CxIOFile() override { Close(); }
  CxIOFile(const CxIOFile&) = delete;
  CxIOFile& operator=(const CxIOFile&) = delete;
  // fopen mode ("rb", "wb"). False when a file is already open or fopen fails.
  bool Open(const char* filename, const char* mode);
  // Closes a file this object opened. True when nothing failed.
  bool Close();
  size_t Read(void* buffer, size_t size, size_t count) override;
  size_t Write(const void* buffer, size_t size, size_t count) override;
  bool Seek(std::int64_t offset, int origin) override;
  std::int64_t Tell() override;
  std::int64_t Size() override;
  bool Flush() override;
  bool Eof() override;
  long Error() override;

 private:
  FILE* fp_ = nullptr;
  bool owned_ = false;
};

// A memory stream. Writing past the end grows the buffer (malloc'ed, owned until
// GetBuffer(true) hands it over).
class CxMemFile : public CxFile {
 public:
  // Wraps an existing buffer of size bytes for reading and writing in place (it is not
  // freed, and grows into a new owned buffer when written past its end); with null
  // the stream starts empty and owns its memory.
  explicit CxMemFile(unsigned char* buffer = nullptr, size_t size = 0);
  ~CxMemFile() override;
  CxMemFile(const CxMemFile&) = delete;
  CxMemFile& operator=(const CxMemFile&) = delete;
  bool Open() { return true; }
  bool Close() { return true; }
  // The bytes written so far. With bDetachBuffer the caller takes the buffer (free it
  // with std::free) and the stream becomes empty.
  unsigned char* GetBuffer(bool bDetachBuffer = true);
  size_t Read(void* buffer, size_t size, size_t count) override;
  size_t Write(const void* buffer, size_t size, size_t count) override;
  bool Seek(std::int64_t offset, int origin) override;
  std::int64_t Tell() override { return pos_; }
  std::int64_t Size() override { return static_cast<std::int64_t>(size_); }
  bool Flush() override { return true; }
  bool Eof() override { return pos_ >= static_cast<std::int64_t>(size_); }
  long Error() override { return error_ ? 1 : 0; }

 private:
  bool reserve_(size_t need);
  unsigned char* buf_ = nullptr;
  size_t size_ = 0;      // bytes of valid data
  size_t capacity_ = 0;  // bytes allocated
  std::int64_t pos_ = 0;
  bool owned_ = true;
  bool error_ = false;
};
