// The kernels one pixel at a time and in SSE2 registers (every x86-64 has SSE2).
#include "el/draw/soft_blit_ops.h"

namespace elDraw {

constinit const KernelSet ScalarKernels = MakeKernelSet<Lane1>(RotateRowsScalar);
constinit const KernelSet Sse2Kernels = MakeKernelSet<Lane8>(RotateRowsScalar);

}  // namespace elDraw
