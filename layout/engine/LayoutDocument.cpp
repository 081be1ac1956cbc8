#include "layout/engine/LayoutDocument.h"

#include <cstring>
#include <limits>
#include <string_view>

namespace tavrin
{

namespace
{
    // The framework's parser never returns from element content in which a processing
    // instruction ("<?...?>") is followed by text: it skips the instruction, rolls back
    // to before it to read the text, and starts again. Layout documents have no use for
    // processing instructions past their declaration, so a text with one inside its
    // elements is treated as no document.
    bool hasInstructionInsideElements (std::string_view text)
    {
        for (size_t i = text.find ('<'); i != std::string_view::npos; i = text.find ('<', i + 1))
        {
            const auto next = i + 1 < text.size() ? text[i + 1] : '\0';

            if (next != '?' && next != '!')
                return text.find ("<?", i) != std::string_view::npos;
        }

        return false;
    }
}

juce::ValueTree layoutTreeFromXml (const juce::XmlElement& element)
{
    // The framework's own conversion (juce::ValueTree::fromXml) is not used: it asserts
    // and gives an invalid child for text content, and it turns attributes whose names
    // begin with "base64:" into binary values under another name. A layout attribute is
    // always text under its own name.
    juce::ValueTree tree (element.getTagName());

    for (int i = 0; i < element.getNumAttributes(); ++i)
        tree.setProperty (element.getAttributeName (i), element.getAttributeValue (i), nullptr);

    for (auto* child : element.getChildIterator())
        if (! child->isTextElement())
            tree.appendChild (layoutTreeFromXml (*child), nullptr);

    return tree;
}

juce::ValueTree parseLayoutText (const char* utf8Text)
{
    if (utf8Text == nullptr)
        return {};

    // Text that is not UTF-8 is no document. It must not get into a juce::String either:
    // the framework's string code steps over a broken multi-byte sequence without
    // checking for the terminating zero and reads past the end of the text.
    const auto numBytes = std::strlen (utf8Text);

    if (numBytes > (size_t) std::numeric_limits<int>::max()
         || ! juce::CharPointer_UTF8::isValidString (utf8Text, (int) numBytes)
         || hasInstructionInsideElements ({ utf8Text, numBytes }))
        return {};

    if (auto element = juce::parseXML (juce::String::fromUTF8 (utf8Text, (int) numBytes)))
        if (! element->isTextElement())
            return layoutTreeFromXml (*element);

    return {};
}

} // namespace tavrin
