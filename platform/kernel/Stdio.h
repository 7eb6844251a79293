#pragma once
// C-runtime streams on device paths, as the programs use them. A stream belongs to the device: one that
// a process leaves open when it ends is closed (and so written out) when the next stream opens, and
// every one still open when the device ends.
//
// Modes: "r", "w", "a", each with an optional "+" and "b" (binary) or "t" (text, the default). Text mode
// turns CR LF into LF on reading and LF into CR LF on writing; a lone CR stays as it is. Seek origins
// and the end-of-file value are the C library's SEEK_SET, SEEK_CUR, SEEK_END and EOF.

#include "platform/kernel/Types.h"

#include <cstddef>
#include <cstdio>

namespace ce {

class FILE; // opaque: programs hold the pointers that _wfopen returns and pass them back

FILE* _wfopen(const char16_t* path, const char16_t* mode);
// The path in the device's ANSI code page.
FILE* fopen(const char* path, const char* mode);
int fclose(FILE* stream);

// Reads up to n - 1 bytes, stopping after a line feed, which is kept, and adds a NUL. Returns null at
// the end of the file when nothing was read, or on an error.
char* fgets(char* buffer, int n, FILE* stream);
int fgetc(FILE* stream);
int fputc(int c, FILE* stream);
int fputs(const char* text, FILE* stream);
std::size_t fread(void* buffer, std::size_t size, std::size_t count, FILE* stream);
std::size_t fwrite(const void* buffer, std::size_t size, std::size_t count, FILE* stream);
int fprintf(FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

int fseek(FILE* stream, long offset, int origin);
long ftell(FILE* stream);
void rewind(FILE* stream);
int feof(FILE* stream);
int ferror(FILE* stream);
void clearerr(FILE* stream);
int fflush(FILE* stream);

} // namespace ce
