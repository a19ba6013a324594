// World text figure: laying out a sign's name from the UI font's atlas, as a sign does when
// its language changes (the layout is kept between frames otherwise).
#include "platform/render/TextLayout.h"
#include "platform/render/WorldText.h"
#include "platform/ui/UiContext.h"

#include <benchmark/benchmark.h>

namespace bench {

using namespace platform;

static void BM_WorldTextLayout_SiteName(benchmark::State& state) {
    UiContext::Get(); // the atlas
    const GlyphSource& glyphs = WorldText::glyphSource();
    TextLayoutOptions options;
    options.characterSize = 0.75f;
    options.maxWidth = 4.2f;
    for (auto _ : state) {
        TextLayout layout = LayoutText("Excavation pit", glyphs, options);
        benchmark::DoNotOptimize(layout.quads.data());
    }
}
BENCHMARK(BM_WorldTextLayout_SiteName);

} // namespace bench
