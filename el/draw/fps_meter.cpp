// The frame-rate meter.
#include <cstdio>

#include "el/draw/text.h"
#include "platform/system.h"

namespace elDraw {

FpsMeterState FpsMeter;

namespace {
constexpr DWORD Period = 2000;
constexpr std::int32_t MaxFrames = 999;
}  // namespace

HRESULT ShowFps() {
    FpsMeterState& m = FpsMeter;
    const DWORD now = GetTickCount();
    // At or past the period's end, told apart across the tick count's wrap.
    if (std::int32_t(now - m.NextUpdate) >= 0) {
        m.Fps = float(m.FrameCount) / 2;
        if (m.Fps > m.Maximum) m.Maximum = m.Fps;
        if (m.Fps > 0 && m.Fps < m.Minimum) m.Minimum = m.Fps;
        m.NextUpdate = now + Period;
        m.FrameCount = 0;
    }
    if (++m.FrameCount > MaxFrames) m.FrameCount = MaxFrames;
    char line[64];
    std::snprintf(line, sizeof line, "%3.1f fps ( max %3.1f / min %3.1f )", double(m.Fps),
                  double(m.Maximum), double(m.Minimum));
    return DebugText(0, 0, line);
}

}  // namespace elDraw
