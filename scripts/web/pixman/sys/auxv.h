/* What pixman's x86 start-up asks of the processor, answered for WebAssembly.
 *
 * pixman picks its SIMD paths at run time from what the processor reports: cpuid, or on
 * Solaris the getisax() query this header answers. In WebAssembly there is nothing to ask: the
 * browser build compiles pixman's SSE2 path into 128-bit SIMD (-msimd128), which every browser
 * that runs the page has, so the answer is fixed here. Only the browser build of pixman sees
 * this header (scripts/web/build-deps.sh puts its folder first on the include path). */
#ifndef ZB_WASM_SYS_AUXV_H
#define ZB_WASM_SYS_AUXV_H

#include <stdint.h>

#define AV_386_CMOV (1u << 0)
#define AV_386_MMX (1u << 1)
#define AV_386_AMD_MMX (1u << 2)
#define AV_386_SSE (1u << 3)
#define AV_386_SSE2 (1u << 4)
#define AV_386_SSSE3 (1u << 5)

static inline unsigned int getisax(uint32_t* array, unsigned int n) {
    if (n < 1)
        return 0;
    /* pixman asks for MMX beside SSE2 before it takes its SSE2 path; its MMX and SSSE3 paths
     * are not built, so they are never chosen. */
    array[0] = AV_386_CMOV | AV_386_MMX | AV_386_AMD_MMX | AV_386_SSE | AV_386_SSE2 | AV_386_SSSE3;
    return 1;
}

#endif
