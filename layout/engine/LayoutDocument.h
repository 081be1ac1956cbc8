#pragma once

#include <juce_data_structures/juce_data_structures.h>

/**
    The text form of a layout document and the tree it becomes.

    A document is UTF-8 XML. Each element becomes a juce::ValueTree node whose type is
    the element name; each attribute becomes a property of that name holding the
    attribute's text as a string; child elements become children in document order.
    Text between elements carries no meaning and is left out. A layout's root element is
    "layout"; its first "View" child is the root of the component tree and its "Styles"
    child holds the style definitions (see Stylesheet).

    @see GuiState::loadGuiXml
*/
namespace tavrin
{

/** The tree of a layout text (zero-terminated UTF-8; null reads as empty), or an
    invalid tree when the text is not UTF-8, not well-formed XML or holds no element.
    Processing instructions are allowed only before the root element. */
juce::ValueTree parseLayoutText (const char* utf8Text);

/** The tree of a parsed XML element: element names become node types, every attribute
    a string property, text content is dropped. */
juce::ValueTree layoutTreeFromXml (const juce::XmlElement& element);

} // namespace tavrin
