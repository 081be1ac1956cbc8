// Building and laying out generated layouts with the builder, against the same layout
// built by hand with juce::FlexBox, in two ways: one component per element ("ByHand"), and
// the component structure the builder makes ("LikeForLike": every View a container with
// a viewport and a content component that its children sit in, every leaf an item
// component around its label), with the same flex settings.
//
// Two shapes: a flex box tree of a given number of elements (Views alternating between
// row and column, eight children each, labels at the leaves), and a deep chain in which
// every View holds a label and the next View. Each benchmark reports the time per
// element, so linear growth shows as a flat figure across sizes.

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiState.h"
#include "layout/engine/Vocabulary.h"

namespace
{

//==============================================================================
// The shape of a layout, shared by the builder's document and the hand-built tree.
struct Shape
{
    std::vector<std::vector<int>> children;   // per element, in order
    std::vector<bool> fixedLeaf;              // a chain's fixed-size label
    std::vector<bool> column;                 // flex direction of a View

    int add (int parent, bool isColumn, bool fixed = false)
    {
        const auto index = (int) children.size();
        children.emplace_back();
        fixedLeaf.push_back (fixed);
        column.push_back (isColumn);

        if (parent >= 0)
            children[(size_t) parent].push_back (index);

        return index;
    }

    bool isView (int index) const   { return ! children[(size_t) index].empty(); }
    int size() const                { return (int) children.size(); }
};

Shape makeFlexTree (int numElements, int fanOut = 8)
{
    Shape shape;
    std::vector<int> open { shape.add (-1, true) };
    size_t next = 0;

    while (shape.size() < numElements && next < open.size())
    {
        const auto parent = open[next++];

        for (int k = 0; k < fanOut && shape.size() < numElements; ++k)
            open.push_back (shape.add (parent, ! shape.column[(size_t) parent]));
    }

    return shape;
}

Shape makeChain (int depth)
{
    Shape shape;
    auto view = shape.add (-1, true);

    for (int level = 1; level < depth; ++level)
    {
        shape.add (view, false, true);
        view = shape.add (view, ! shape.column[(size_t) view]);
    }

    shape.add (view, false, true);
    return shape;
}

//==============================================================================
juce::ValueTree makeNode (const Shape& shape, int index, bool parentIsColumn)
{
    using namespace tavrin;

    if (! shape.isView (index))
    {
        juce::ValueTree label (IDs::label);
        label.setProperty (IDs::text, "x", nullptr);

        if (shape.fixedLeaf[(size_t) index])
        {
            label.setProperty (parentIsColumn ? IDs::height : IDs::width, "10", nullptr);
            label.setProperty (IDs::flexGrow, "0", nullptr);
        }

        return label;
    }

    juce::ValueTree view (IDs::view);
    view.setProperty (IDs::flexDirection, shape.column[(size_t) index] ? "column" : "row", nullptr);

    for (auto child : shape.children[(size_t) index])
        view.appendChild (makeNode (shape, child, shape.column[(size_t) index]), nullptr);

    return view;
}

juce::ValueTree makeDocument (const Shape& shape)
{
    juce::ValueTree layout (tavrin::IDs::layout);
    layout.appendChild (makeNode (shape, 0, true), nullptr);
    return layout;
}

//==============================================================================
// The hand-built trees. Both lay every View's children out with a juce::FlexBox and give
// each element the flex settings the layout gives; they differ only in the components
// made per element, which a structure type chooses:
//   OnePerElement: one component per View, one juce::Label per leaf;
//   LikeTheBuilder: per View a container, a viewport and a content component holding
//                   the children; per leaf an item component around its juce::Label.
struct HandBox  : public juce::Component
{
    void resized() override
    {
        flexBox.performLayout (getLocalBounds());
    }

    juce::Component& childParent()   { return *this; }

    juce::FlexBox flexBox;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

struct LikeItem  : public juce::Component
{
    void resized() override
    {
        if (inner != nullptr)
            inner->setBounds (getLocalBounds());
    }

    std::unique_ptr<juce::Component> inner;
};

struct LikeView  : public juce::Component
{
    LikeView()
    {
        scroller.setViewedComponent (&content, false);
        scroller.setScrollBarsShown (false, false);
        addAndMakeVisible (scroller);
    }

    void resized() override
    {
        scroller.setBounds (getLocalBounds());
        content.setBounds (0, 0, scroller.getWidth(), scroller.getHeight());
        flexBox.performLayout (content.getLocalBounds().toFloat());
    }

    juce::Component& childParent()   { return content; }

    juce::Viewport scroller;
    juce::Component content;
    juce::FlexBox flexBox;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

struct OnePerElement
{
    using View = HandBox;

    static std::unique_ptr<juce::Component> makeLeaf()
    {
        return std::make_unique<juce::Label> (juce::String(), "x");
    }
};

struct LikeTheBuilder
{
    using View = LikeView;

    static std::unique_ptr<juce::Component> makeLeaf()
    {
        auto leaf = std::make_unique<LikeItem>();
        leaf->inner = std::make_unique<juce::Label> (juce::String(), "x");
        leaf->addAndMakeVisible (*leaf->inner);
        return leaf;
    }
};

template <typename Structure>
std::unique_ptr<juce::Component> makeHandTree (const Shape& shape, int index, bool parentIsColumn, juce::FlexItem& item)
{
    if (! shape.isView (index))
    {
        auto leaf = Structure::makeLeaf();
        item = juce::FlexItem (*leaf).withFlex (1.0f, 1.0f, 0.0f);

        if (shape.fixedLeaf[(size_t) index])
        {
            item.flexGrow = 0.0f;

            if (parentIsColumn)
                item.height = 10.0f;
            else
                item.width = 10.0f;
        }

        return leaf;
    }

    auto view = std::make_unique<typename Structure::View>();
    view->flexBox.flexDirection = shape.column[(size_t) index] ? juce::FlexBox::Direction::column
                                                               : juce::FlexBox::Direction::row;

    for (auto child : shape.children[(size_t) index])
    {
        juce::FlexItem childItem;
        auto component = makeHandTree<Structure> (shape, child, shape.column[(size_t) index], childItem);
        view->childParent().addAndMakeVisible (*component);
        view->flexBox.items.add (childItem);
        view->owned.push_back (std::move (component));
    }

    item = juce::FlexItem (*view).withFlex (1.0f, 1.0f, 0.0f);
    return view;
}

constexpr auto makeHandBuilt = makeHandTree<OnePerElement>;
constexpr auto makeLikeForLike = makeHandTree<LikeTheBuilder>;

using HandMaker = std::unique_ptr<juce::Component> (*) (const Shape&, int, bool, juce::FlexItem&);

constexpr int panelWidth = 1600;
constexpr int panelHeight = 1200;

//==============================================================================
// The time per element shows the growth: flat across sizes means linear.
void reportSize (benchmark::State& state, const Shape& shape)
{
    state.SetComplexityN (shape.size());
    state.counters["elements"] = shape.size();
    state.counters["perElement"] = benchmark::Counter ((double) shape.size(),
                                                       benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}

void buildWithBuilder (benchmark::State& state, const Shape& shape)
{
    const auto document = makeDocument (shape);

    for (auto _ : state)
    {
        state.PauseTiming();
        auto parent = std::make_unique<juce::Component>();
        parent->setSize (panelWidth, panelHeight);
        auto guiState = std::make_unique<tavrin::GuiState>();
        guiState->setGuiTree (document.createCopy());
        auto builder = std::make_unique<tavrin::GuiBuilder> (*guiState);
        builder->registerStandardLookAndFeels();
        builder->registerStandardFactories();
        state.ResumeTiming();

        builder->buildUnderParent (*parent);
        benchmark::DoNotOptimize (builder->findItemById ("none"));

        state.PauseTiming();
        builder.reset();
        guiState.reset();
        parent.reset();
        state.ResumeTiming();
    }

    reportSize (state, shape);
}

void buildByHand (benchmark::State& state, const Shape& shape, HandMaker make = makeHandBuilt)
{
    for (auto _ : state)
    {
        juce::FlexItem rootItem;
        auto root = make (shape, 0, true, rootItem);
        root->setBounds (0, 0, panelWidth, panelHeight);
        benchmark::DoNotOptimize (root.get());

        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }

    reportSize (state, shape);
}

// A resize of a built layout: the layout pass alone.
void relayoutWithBuilder (benchmark::State& state, const Shape& shape)
{
    juce::Component parent;
    parent.setSize (panelWidth, panelHeight);
    tavrin::GuiState guiState;
    guiState.setGuiTree (makeDocument (shape));
    tavrin::GuiBuilder builder (guiState);
    builder.registerStandardLookAndFeels();
    builder.registerStandardFactories();
    builder.buildUnderParent (parent);

    int step = 0;

    for (auto _ : state)
    {
        parent.setSize (panelWidth - (++step & 1) * 100, panelHeight);
        builder.layoutToParent();
    }

    reportSize (state, shape);
}

void relayoutByHand (benchmark::State& state, const Shape& shape, HandMaker make = makeHandBuilt)
{
    juce::FlexItem rootItem;
    auto root = make (shape, 0, true, rootItem);
    root->setBounds (0, 0, panelWidth, panelHeight);

    int step = 0;

    for (auto _ : state)
        root->setSize (panelWidth - (++step & 1) * 100, panelHeight);

    reportSize (state, shape);
}

void BM_FlexTree_Builder (benchmark::State& s)    { buildWithBuilder (s, makeFlexTree ((int) s.range (0))); }
void BM_FlexTree_ByHand (benchmark::State& s)     { buildByHand (s, makeFlexTree ((int) s.range (0))); }
void BM_Chain_Builder (benchmark::State& s)       { buildWithBuilder (s, makeChain ((int) s.range (0))); }
void BM_Chain_ByHand (benchmark::State& s)        { buildByHand (s, makeChain ((int) s.range (0))); }
void BM_FlexTree_Relayout_Builder (benchmark::State& s)  { relayoutWithBuilder (s, makeFlexTree ((int) s.range (0))); }
void BM_FlexTree_Relayout_ByHand (benchmark::State& s)   { relayoutByHand (s, makeFlexTree ((int) s.range (0))); }
void BM_Chain_Relayout_Builder (benchmark::State& s)     { relayoutWithBuilder (s, makeChain ((int) s.range (0))); }
void BM_Chain_Relayout_ByHand (benchmark::State& s)      { relayoutByHand (s, makeChain ((int) s.range (0))); }
void BM_FlexTree_LikeForLike (benchmark::State& s)           { buildByHand (s, makeFlexTree ((int) s.range (0)), makeLikeForLike); }
void BM_Chain_LikeForLike (benchmark::State& s)              { buildByHand (s, makeChain ((int) s.range (0)), makeLikeForLike); }
void BM_FlexTree_Relayout_LikeForLike (benchmark::State& s)  { relayoutByHand (s, makeFlexTree ((int) s.range (0)), makeLikeForLike); }
void BM_Chain_Relayout_LikeForLike (benchmark::State& s)     { relayoutByHand (s, makeChain ((int) s.range (0)), makeLikeForLike); }

} // namespace

BENCHMARK (BM_FlexTree_Builder)->Arg (100)->Arg (1000)->Arg (5000)->Unit (benchmark::kMillisecond)->Complexity();
BENCHMARK (BM_FlexTree_ByHand)->Arg (100)->Arg (1000)->Arg (5000)->Unit (benchmark::kMillisecond)->Complexity();
BENCHMARK (BM_FlexTree_LikeForLike)->Arg (100)->Arg (1000)->Arg (5000)->Unit (benchmark::kMillisecond)->Complexity();
BENCHMARK (BM_Chain_Builder)->Arg (10)->Arg (50)->Arg (100)->Unit (benchmark::kMillisecond)->Complexity();
BENCHMARK (BM_Chain_ByHand)->Arg (10)->Arg (50)->Arg (100)->Unit (benchmark::kMillisecond)->Complexity();
BENCHMARK (BM_Chain_LikeForLike)->Arg (10)->Arg (50)->Arg (100)->Unit (benchmark::kMillisecond)->Complexity();
BENCHMARK (BM_FlexTree_Relayout_Builder)->Arg (100)->Arg (1000)->Arg (5000)->Unit (benchmark::kMillisecond)->Complexity();
BENCHMARK (BM_FlexTree_Relayout_ByHand)->Arg (100)->Arg (1000)->Arg (5000)->Unit (benchmark::kMillisecond)->Complexity();
BENCHMARK (BM_FlexTree_Relayout_LikeForLike)->Arg (100)->Arg (1000)->Arg (5000)->Unit (benchmark::kMillisecond)->Complexity();
BENCHMARK (BM_Chain_Relayout_Builder)->Arg (10)->Arg (50)->Arg (100)->Unit (benchmark::kMillisecond)->Complexity();
BENCHMARK (BM_Chain_Relayout_ByHand)->Arg (10)->Arg (50)->Arg (100)->Unit (benchmark::kMillisecond)->Complexity();
BENCHMARK (BM_Chain_Relayout_LikeForLike)->Arg (10)->Arg (50)->Arg (100)->Unit (benchmark::kMillisecond)->Complexity();

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
