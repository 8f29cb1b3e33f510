// The stb image reader and writer, compiled once for the browser build (natively Debian's
// libstb holds them).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
