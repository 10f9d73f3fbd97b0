// The inner walk of the rotating blitters, one instruction set at a time: a
// block of destination rows whose source positions (1/360 pixel) start at
// (U, V) and move by (DU, DV) per column and (RowDU, RowDV) per row. A
// position's offset, position / 360 truncated toward zero, indexes a table
// (less its Start) that gives the source column, or the source row's start in
// pixels; -1 rejects the pixel. A source pixel of 0 is skipped.
//
// The vector walk may work the tables' rule out itself instead of reading
// them: Direct maps offset - Centring to the column (or row) when it lies
// inside the source, Zoomed maps trunc((offset - Centring) / Zoom) the same
// way.
#pragma once
#include <cstddef>
#include <cstdint>

namespace elDraw {

enum class RotateMapping { Tables, Direct, Zoomed };

struct RotateRows {
    std::int32_t U = 0, V = 0;
    std::int32_t DU = 0, DV = 0, RowDU = 0, RowDV = 0;
    int Columns = 0, Rows = 0;
    const std::int32_t* ColumnMap = nullptr;
    std::int32_t ColumnStart = 0;
    const std::int32_t* RowMap = nullptr;
    std::int32_t RowStart = 0;
    const std::uint16_t* Src = nullptr;  // the source rectangle's top-left pixel
    std::uint16_t* Dst = nullptr;  // the first destination pixel of the block
    std::ptrdiff_t DstPitch = 0;
    // Per row, the first column and the column past the last that can map
    // inside the source (pairs); the others are not walked.
    const std::int32_t* Spans = nullptr;
    // The rule the tables hold, for the vector walk.
    RotateMapping Mapping = RotateMapping::Tables;
    float Zoom = 1.0f;
    std::int32_t CentringX = 0, CentringY = 0;
    std::int32_t SrcWidth = 0, SrcHeight = 0, SrcPitch = 0;
};

// The vector walk needs every position of the block within this of 0.
constexpr std::int32_t VectorPositionLimit = 737280;  // 360 * 2048

using RotateRowsFn = void (*)(const RotateRows& rows);
void RotateRowsScalar(const RotateRows& rows);
// Where the processor has AVX2 (on x86 only).
void RotateRowsAvx2(const RotateRows& rows);

}  // namespace elDraw
