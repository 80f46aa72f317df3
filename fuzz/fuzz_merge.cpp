// Feeds three maps derived from one (mergeinput.h) to the three-way merge,
// with conflicts settled both ways. Every merge must give a map that the
// reader takes back as the merged map; a field that both sides changed
// their own ways must be listed as a conflict, and every other field must
// be the side's that changed it; the side taken whole must come back byte
// for byte.

#include "mergeinput.h"

#include "map/mapread.h"
#include "mapversions/mapmerge.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what, int cell = -1)
{
    std::fprintf(stderr, "merge failed: %s (cell %d)\n", what, cell);
    std::abort();
}

template <typename Value>
bool conflicts(const Value &base, const Value &ours, const Value &theirs)
{
    return ours != base && theirs != base && ours != theirs;
}

// The value a clean merge gives, or take's for a conflict.
template <typename Value>
const Value &expected(const Value &base, const Value &ours, const Value &theirs, MergeSide take)
{
    if (conflicts(base, ours, theirs))
        return take == MergeSide::Ours ? ours : theirs;
    return ours == base ? theirs : ours;
}

bool listed(const MergedMap &merged, int cell)
{
    for (const MergeConflict &conflict : merged.conflicts)
        if (conflict.cell == cell)
            return true;
    return false;
}

void checkCell(const TileMap &b, const TileMap &o, const TileMap &t, const TileMap &m, const MergedMap &merged,
               MergeSide take, int i)
{
    const MapCell &base = b.cells[i], &ours = o.cells[i], &theirs = t.cells[i];
    const MapCell &result = m.cells[i];
    const bool conflict = conflicts(base.FXType, ours.FXType, theirs.FXType)
                          || conflicts(base.Walkable, ours.Walkable, theirs.Walkable)
                          || conflicts(base.Layer, ours.Layer, theirs.Layer)
                          || conflicts(base.Event, ours.Event, theirs.Event);
    if (conflict && !listed(merged, i))
        fail("a conflict is not listed", i);
    // A cell that could not be written keeps ours, and is listed.
    if (listed(merged, i) && result == ours)
        return;
    const MapCell wanted{expected(base.Walkable, ours.Walkable, theirs.Walkable, take),
                         expected(base.FXType, ours.FXType, theirs.FXType, take),
                         expected(base.Layer, ours.Layer, theirs.Layer, take),
                         expected(base.Event, ours.Event, theirs.Event, take)};
    if (result != wanted)
        fail("a field is not the side's that changed it", i);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const MergeInput input = SplitMergeInput(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    RawMap base, ours, theirs;
    if (!RawMapFromBytes(input.base, base).ok() || !RawMapFromBytes(input.ours, ours).ok()
        || !RawMapFromBytes(input.theirs, theirs).ok())
        return 0;
    const TileMap b = base.map(), o = ours.map(), t = theirs.map();
    for (const MergeSide take : {MergeSide::Ours, MergeSide::Theirs}) {
        const MergedMap merged = MergeMaps(&base, ours, theirs, take);
        TileMap m;
        if (!merged.readsBack || !ReadMapBytes(merged.content, m).ok())
            fail("the merged map does not read back as itself");
        if (conflicts(b.name, o.name, t.name) && !listed(merged, -1))
            fail("a conflict of the name is not listed");
        if (m.name != expected(b.name, o.name, t.name, take))
            fail("the name is not the side's that changed it");
        for (int i = 0; i < CellCount; ++i)
            checkCell(b, o, t, m, merged, take, i);
    }
    if (MergeMaps(&base, base, theirs, MergeSide::Ours).content != input.theirs
        || MergeMaps(&base, ours, base, MergeSide::Ours).content != input.ours)
        fail("a side taken whole lost bytes");
    return 0;
}
