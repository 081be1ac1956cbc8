/*
 * Keeps one table, built on first use, that pairs each standard element name with the factory that
 * makes its item. Lookups scan it comparing names as exact text, installs replace an entry's
 * factory in place, and the name list follows table order; no entry is ever added or removed.
 */
#include "layout/engine/StandardItemTypes.h"

#include "layout/engine/GenericItem.h"
#include "layout/engine/Vocabulary.h"

#include <vector>

namespace tavrin
{

namespace
{
    struct Entry
    {
        juce::Identifier name;
        ItemFactory factory;
    };

    // The initializer order is the registration order that the name list reports.
    std::vector<Entry>& table()
    {
        // Every entry starts as the stand-in; the item library puts its classes in place.
        static std::vector<Entry> entries
        {
            { IDs::slider,              &GenericItem::create },
            { IDs::comboBox,            &GenericItem::create },
            { IDs::textButton,          &GenericItem::create },
            { IDs::toggleButton,        &GenericItem::create },
            { IDs::label,               &GenericItem::create },
            { IDs::plot,                &GenericItem::create },
            { IDs::xyDragComponent,     &GenericItem::create },
            { IDs::keyboardComponent,   &GenericItem::create },
            { IDs::drumpadComponent,    &GenericItem::create },
            { IDs::meter,               &GenericItem::create },
            { IDs::midiLearn,           &GenericItem::create },
            { IDs::listBox,             &GenericItem::create },
            { IDs::imageButton,         &GenericItem::create },
            { IDs::progressBar,         &GenericItem::create },
            { IDs::eqComponent,         &GenericItem::create },
            { IDs::webBrowserComponent, &GenericItem::create },
        };

        return entries;
    }

    // A linear scan; the returned pointer stays valid because the vector never grows.
    Entry* findEntry (const juce::String& name)
    {
        for (auto& entry : table())
            if (entry.name.toString() == name)
                return &entry;

        return nullptr;
    }
}

juce::StringArray listStandardItemTypeNames()
{
    juce::StringArray names;

    for (const auto& entry : table())
        names.add (entry.name.toString());

    return names;
}

bool setStandardItemFactory (const juce::String& name, ItemFactory factory)
{
    auto* entry = findEntry (name);

    // Rejecting null keeps every entry's factory non-null, so a found name always yields a
    // non-null factory.
    if (entry == nullptr || factory == nullptr)
        return false;

    entry->factory = factory;
    return true;
}

ItemFactory findStandardItemFactory (const juce::String& name)
{
    if (auto* entry = findEntry (name))
        return entry->factory;

    // Any name outside the table gives null.
    return nullptr;
}

} // namespace tavrin
