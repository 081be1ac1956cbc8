// The cost of one style lookup (Stylesheet::resolveProperty) by the depth of the node in
// the tree and the number of classes every node names. The property asked for is set
// nowhere, so each lookup walks the whole cascade: the node's own attribute, its "Nodes"
// entry, its classes and type, then every ancestor's classes, then the built-in defaults.
// Every class is recursive and active, so none is skipped on the way up.

#include "layout/engine/GuiBuilder.h"

#include <benchmark/benchmark.h>

namespace
{
    using namespace tavrin;

    juce::String makeLayoutText (int depth, int numClasses)
    {
        juce::String classDefinitions, classList;

        for (int i = 0; i < numClasses; ++i)
        {
            classDefinitions << "<class" << i << " recursive=\"1\" margin=\"" << i << "\"/>";
            classList << (i > 0 ? " " : "") << "class" << i;
        }

        juce::String opening, closing;

        for (int level = 0; level < depth; ++level)
        {
            opening << "<View class=\"" << classList << "\">";
            closing = "</View>" + closing;
        }

        return "<layout><Styles><Style><Classes>" + classDefinitions + "</Classes></Style></Styles>"
             + opening + "<Label id=\"leaf\" class=\"" + classList + "\"/>" + closing + "</layout>";
    }

    void resolveUnsetProperty (benchmark::State& state)
    {
        const auto depth = (int) state.range (0);
        const auto numClasses = (int) state.range (1);

        GuiState guiState;
        guiState.loadGuiXml (makeLayoutText (depth, numClasses).toRawUTF8());
        GuiBuilder builder (guiState);
        const auto& stylesheet = builder.getStylesheet();

        auto leaf = builder.getRootViewNode();
        while (leaf.getNumChildren() > 0)
            leaf = leaf.getChild (0);

        for (auto _ : state)
            benchmark::DoNotOptimize (stylesheet.resolveProperty (IDs::padding, leaf));

        state.counters["depth"] = depth;
        state.counters["classes"] = numClasses;
    }
}

BENCHMARK (resolveUnsetProperty)->ArgsProduct ({ { 1, 10, 50 }, { 0, 5, 50 } })->ArgNames ({ "depth", "classes" });

BENCHMARK_MAIN();
