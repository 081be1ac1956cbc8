// Feeds arbitrary texts to the layout loader and to every value reader of the engine:
// the text as a whole document (its styles chosen, its nodes resolved, its attribute
// values read in every syntax), and the text itself as a value of each kind.

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiState.h"
#include "layout/engine/StyleGradient.h"
#include "layout/engine/StyleValues.h"

#include <cstdint>
#include <vector>

namespace juce
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    using namespace tavrin;

    const juce::Identifier* const probedNames[] =
    {
        &IDs::padding, &IDs::display, &IDs::flexGrow, &IDs::backgroundColor, &IDs::backgroundGradient,
        &IDs::posX, &IDs::visibility, &IDs::lookAndFeel, &IDs::captionPlacement, &IDs::fontSize,
    };

    void readInEverySyntax (Stylesheet& stylesheet, const juce::String& text)
    {
        parseColourText (text);
        stylesheet.resolveColour (text);
        parseBoxFloat (text);
        parseBoxInt (text);
        readInteger (text);
        readNumber (text);
        readBoolean (text);
        parseRelativePosition (text, 100.0).resolve (1000);

        int flags = 0;
        findJustification (text, flags);

        StyleGradient gradient;
        gradient.parse (text, stylesheet);
        StyleGradient reread;
        reread.parse (gradient.toString(), stylesheet);

        static juce::Image image (juce::Image::ARGB, 4, 4, true);
        static juce::Graphics g (image);
        static const auto area = image.getBounds().toFloat();
        juce::Path path;
        path.addRectangle (area);
        reread.fillPath (g, area, path);
    }

    void visit (Stylesheet& stylesheet, const juce::ValueTree& node, int& budget, bool readValues)
    {
        if (--budget < 0)
            return;

        for (const auto* name : probedNames)
            stylesheet.resolveProperty (*name, node);

        for (int i = 0; readValues && i < node.getNumProperties(); ++i)
        {
            const auto name = node.getPropertyName (i);
            juce::ValueTree definedHere;
            readInEverySyntax (stylesheet, stylesheet.resolveProperty (name, node, true, &definedHere).toString());
        }

        stylesheet.lookAndFeelForNode (node);
        stylesheet.getBackgroundImage (node);

        for (const auto& child : node)
            visit (stylesheet, child, budget, readValues);
    }

    void deliverPendingMessages()
    {
        for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
        {}
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // As in the program, change messages of values and style classes go through the
    // message queue; each input delivers them before the next one starts.
    juce::MessageManager::getInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The loader takes zero-terminated text, as the stored documents are.
    std::vector<char> text (data, data + size);
    text.push_back (0);

    {
        GuiState state;
        state.loadGuiXml (text.data());

        GuiBuilder builder (state);
        auto& stylesheet = builder.getStylesheet();

        int budget = 300;
        visit (stylesheet, state.getGuiTree(), budget, true);

        // Values reach the readers as strings from a loaded document (checked UTF-8) or
        // from code; broken UTF-8 never becomes a string, so only whole texts that are
        // UTF-8 go to the readers directly.
        const auto whole = juce::CharPointer_UTF8::isValidString (text.data(), (int) size)
                               ? juce::String::fromUTF8 (text.data())
                               : juce::String();
        readInEverySyntax (stylesheet, whole);
        state.valueForPropertyPath (whole) = whole;

        // Sizes around the media limits the document may hold; each new size may cross
        // one and reconfigure.
        const auto hash = whole.hashCode();

        for (const int width : { 0, (int) (hash & 0xfff), 599, 600, 1 << 30 })
        {
            builder.setLayoutSize (width, (int) ((hash >> 12) & 0xfff));
            int revisitBudget = 100;
            visit (stylesheet, state.getGuiTree(), revisitBudget, false);
        }

        builder.refreshStyle();
        deliverPendingMessages();
    }

    deliverPendingMessages();
    return 0;
}
