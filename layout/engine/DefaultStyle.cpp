/*
 * Builds the built-in style as a tree: a "style" node named "default" whose children are, in
 * order, an empty nodes list, a classes list and a types list. Each class or type entry is a child
 * tree typed by the class or item name, holding the properties it sets. makeEntry turns a braced
 * list of name/value pairs into such a tree.
 */
#include "layout/engine/Stylesheet.h"
#include "layout/engine/Vocabulary.h"

namespace tavrin
{

namespace
{
    // One name/value pair of a braced list. The name is held by reference, so a pair only lives
    // within the makeEntry call it is written in.
    struct PropertyEntry
    {
        const juce::Identifier& name;
        juce::var value;
    };

    // Sets the pairs in list order with no undo manager, so a name given twice keeps its last
    // value.
    juce::ValueTree makeEntry (const juce::Identifier& type, std::initializer_list<PropertyEntry> properties)
    {
        juce::ValueTree entry (type);

        for (const auto& property : properties)
            entry.setProperty (property.name, property.value, nullptr);

        return entry;
    }
}

juce::ValueTree Stylesheet::makeBuiltInStyle()
{
    juce::ValueTree style (IDs::style);
    style.setProperty (IDs::name, "default", nullptr);

    juce::ValueTree classes (IDs::classes);
    // The class name becomes the entry's type, so "plot-view" makes a child of type plot-view.
    classes.appendChild (makeEntry ("plot-view", { { IDs::border, 2 },
                                                   { IDs::backgroundColor, "black" },
                                                   { IDs::borderColor, "silver" },
                                                   { IDs::display, Values::contents } }), nullptr);
    classes.appendChild (makeEntry ("nomargin", { { IDs::margin, 0 }, { IDs::padding, 0 }, { IDs::border, 0 } }), nullptr);
    classes.appendChild (makeEntry ("group", { { IDs::margin, 0 },
                                               { IDs::padding, 0 },
                                               { IDs::border, 0 },
                                               { IDs::flexDirection, Values::column } }), nullptr);
    classes.appendChild (makeEntry ("transparent", { { IDs::backgroundColor, "transparentblack" } }), nullptr);

    juce::ValueTree types (IDs::types);
    types.appendChild (makeEntry (IDs::slider, { { IDs::border, 0 }, { IDs::sliderTextbox, "textbox-below" } }), nullptr);
    types.appendChild (makeEntry (IDs::toggleButton, { { IDs::border, 0 },
                                                       { IDs::maxHeight, 50 },
                                                       { IDs::captionSize, 0 },
                                                       { IDs::text, "Active" } }), nullptr);

    // Text buttons and combo boxes get identical entries, one child each.
    for (const auto& buttonLike : { IDs::textButton, IDs::comboBox })
        types.appendChild (makeEntry (buttonLike, { { IDs::border, 0 }, { IDs::maxHeight, 50 }, { IDs::captionSize, 0 } }), nullptr);

    for (const auto& drawing : { IDs::plot, IDs::xyDragComponent })
        types.appendChild (makeEntry (drawing, { { IDs::border, 0 },
                                                 { IDs::margin, 0 },
                                                 { IDs::padding, 0 },
                                                 { IDs::backgroundColor, "00000000" },
                                                 { IDs::radius, 0 } }), nullptr);

    style.appendChild (juce::ValueTree (IDs::nodes), nullptr);
    style.appendChild (classes, nullptr);
    style.appendChild (types, nullptr);
    return style;
}

} // namespace tavrin
