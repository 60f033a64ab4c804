#pragma once

// The symbol library: 302 pictures with the ids 1000 to 1301, each as PNG in
// the sizes 16, 24, 32 and 48 pixels. Loaded by the program at run time.

#ifdef __cplusplus
extern "C" {
#endif

// Sets first and last to the range of symbol ids.
typedef void (*GetRangeFunction)(int* first, int* last);

// The PNG of symbol 'id' at 'size' pixels (0: the standard 32). Returns 0 and
// sets png/length (the bytes stay valid while the library is loaded);
// -1 for an id outside the range, -2 for a size the library does not hold.
typedef int (*GetIconFunction)(unsigned int id, int size, const unsigned char** png, int* length);

#ifdef __cplusplus
}
#endif
