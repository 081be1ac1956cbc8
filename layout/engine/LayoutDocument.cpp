#include "layout/engine/LayoutDocument.h"

namespace tavrin
{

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
    const auto text = juce::String::fromUTF8 (utf8Text != nullptr ? utf8Text : "");

    if (auto element = juce::parseXML (text))
        if (! element->isTextElement())
            return layoutTreeFromXml (*element);

    return {};
}

} // namespace tavrin
