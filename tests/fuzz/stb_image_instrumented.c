/* The image decoder compiled into the fuzz targets themselves, so that libFuzzer sees coverage
 * inside it and the sanitizers check it. These definitions take the place of the prebuilt ones
 * in libstb, which would otherwise be linked uninstrumented. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
