// The directory test of the file-system helpers: whether a path names a
// directory. Files use it to refuse a move or copy onto a directory.
#pragma once

// True when the status of the path can be read and it is a directory;
// false for "." and ".." without looking at the file system.
bool is_directory(const char* path);
