/*
 * Resolves layout properties of document nodes through the cascade of a node's own attributes, the
 * current Style's Nodes, Classes and Types entries, ancestors' recursive classes and the owner's
 * built-in defaults. It also keeps the style-class registry and the size range in which no media
 * class changes state. It manages the current palette. setStyle must come before
 * updateStyleClasses and updateValidRanges, since both read the Style and the registry that the
 * earlier step set. While a ScopedTypeCache lives, mutable members keep the Types entries and an
 * open-addressed set of the property names the Style sets, so repeated lookups skip searches of
 * the Style.
 */
#include "layout/engine/Stylesheet.h"

#include "layout/engine/ResourceProvider.h"
#include "layout/engine/StyleValues.h"

#include <optional>
#include <string_view>

namespace tavrin
{

namespace
{
    int mediaLimit (const juce::ValueTree& media, const juce::Identifier& name, int fallback)
    {
        // A limit that is absent takes the fallback; one that is present but holds no leading
        // integer reads as 0.
        return media.hasProperty (name) ? readInteger (media[name]) : fallback;
    }

    // Narrows the valid range [low, high) of one dimension around the current size so
    // that it stays on the same side of one class's limits [classLow, classHigh).
    void narrowRange (int& low, int& high, int size, int classLow, int classHigh) noexcept
    {
        // Example: range [0, INT_MAX), size 500 and class limits [600, INT_MAX) give high = 600
        // and low = 0, so any width below 600 keeps the class inactive.
        if (size < classLow)
        {
            high = juce::jmin (high, classLow);
            low = juce::jmin (low, high);
        }
        else if (size < classHigh)
        {
            low = juce::jmax (low, classLow);
            high = juce::jmax (low, juce::jmin (high, classHigh));
        }
        else
        {
            low = juce::jmax (low, classHigh);
            high = juce::jmax (high, low);
        }
    }
}

//==============================================================================
Stylesheet::StyleClass::StyleClass (const juce::ValueTree& classNode)
    : node (classNode),
      recursive (readBoolean (classNode[IDs::recursive]))
{
    const auto limits = node.getChildWithName (IDs::media);

    if (! limits.isValid())
        return;

    // A maximum below its minimum collapses the range to the maximum: such a class
    // never applies.
    media.minWidth = mediaLimit (limits, IDs::minWidth, 0);
    media.maxWidth = juce::jmax (media.maxWidth, media.minWidth);
    media.maxWidth = mediaLimit (limits, IDs::maxWidth, INT_MAX);
    // With minWidth 800 and maxWidth 600 the range becomes [600, 600), which no width satisfies.
    media.minWidth = juce::jmin (media.minWidth, media.maxWidth);

    media.minHeight = mediaLimit (limits, IDs::minHeight, 0);
    media.maxHeight = juce::jmax (media.maxHeight, media.minHeight);
    media.maxHeight = mediaLimit (limits, IDs::maxHeight, INT_MAX);
    media.minHeight = juce::jmin (media.minHeight, media.maxHeight);
}

Stylesheet::StyleClass::~StyleClass()
{
    // Detaches from the bound value so a later change of that value cannot reach a destroyed
    // class.
    active.removeListener (this);
}

void Stylesheet::StyleClass::bindActiveValue (const juce::Value& value)
{
    // Refer first, listen afterwards: listening while the source changes would report
    // the binding itself as a change.
    active.removeListener (this);
    active.referTo (value);
    active.addListener (this);
}

bool Stylesheet::StyleClass::isActive() const
{
    return readBoolean (active.getValue());
}

void Stylesheet::StyleClass::valueChanged (juce::Value&)
{
    sendChangeMessage();
}

//==============================================================================
Stylesheet::Stylesheet (StylesheetOwner& ownerToUse)
    : owner (ownerToUse)
{
}

Stylesheet::~Stylesheet()
{
    // Stops the palette tree from calling back into a stylesheet being destroyed.
    currentPalette.removeListener (this);
}

//==============================================================================
void Stylesheet::setStyle (const juce::ValueTree& style)
{
    currentStyle = style;
    // The palette belongs to the Style, so a new Style always re-reads it.
    updateCurrentPalette();
}

void Stylesheet::updateCurrentPalette()
{
    // Detached first so that the palette being replaced no longer triggers colour refreshes.
    currentPalette.removeListener (this);

    // Without a Style there is no palette in force: keeping the previous one would let
    // "$" colours read a palette that no longer belongs to the document's style.
    if (! currentStyle.isValid())
    {
        currentPalette = {};
        return;
    }

    auto& undoManager = owner.getUndoManager();
    auto palettes = currentStyle.getOrCreateChildWithName (IDs::palettes, &undoManager);

    // The empty default palette is added through the undo manager, so undoing it removes it again.
    if (palettes.getNumChildren() == 0)
        palettes.appendChild (juce::ValueTree (IDs::defaultPalette), &undoManager);

    currentPalette = palettes.getChild (0);
    // Only the current palette is listened to, so valueTreePropertyChanged fires only for its
    // colours.
    currentPalette.addListener (this);
}

void Stylesheet::updateStyleClasses()
{
    // Clearing destroys the old classes, whose destructors unbind their active values.
    styleClasses.clear();
    anyRecursiveClass = false;

    for (const auto& classNode : currentStyle.getChildWithName (IDs::classes))
    {
        auto styleClass = std::make_unique<StyleClass> (classNode);
        anyRecursiveClass = anyRecursiveClass || styleClass->isRecursive();

        // A class without an "active" property keeps its default Value of true, so it is active
        // until media limits say otherwise.
        if (classNode.hasProperty (IDs::active))
        {
            styleClass->bindActiveValue (owner.getGuiState().valueForPropertyPath (classNode[IDs::active].toString()));
            styleClass->addChangeListener (&owner.getStyleClassListener());
        }

        // Two classes of the same name keep only the later one in the registry.
        styleClasses[classNode.getType().toString().toStdString()] = std::move (styleClass);
    }
}

void Stylesheet::updateValidRanges()
{
    MediaBounds range;

    for (const auto& entry : styleClasses)
    {
        const auto limits = entry.second->getMediaBounds();
        // Each class narrows the range further, so the result is the intersection of the ranges in
        // which every class keeps its current state.
        narrowRange (range.minWidth, range.maxWidth, layoutWidth, limits.minWidth, limits.maxWidth);
        narrowRange (range.minHeight, range.maxHeight, layoutHeight, limits.minHeight, limits.maxHeight);
    }

    validRange = range;
}

bool Stylesheet::setWindowSize (int width, int height) noexcept
{
    layoutWidth = width;
    layoutHeight = height;
    // False tells the caller to call updateValidRanges, since some media class may have changed
    // state.
    return validRange.contains (width, height);
}

//==============================================================================
juce::var Stylesheet::resolveProperty (const juce::Identifier& name, const juce::ValueTree& node,
                                       bool nodeItself, juce::ValueTree* definedHere) const
{
    const auto foundIn = [definedHere] (const juce::ValueTree& holder, const juce::var& value)
    {
        if (definedHere != nullptr)
            *definedHere = holder;

        return value;
    };

    // The node is read through a pointer: most lookups end at the node itself, and a
    // copy of the tree handle for every lookup costs more than the lookup.
    const juce::ValueTree* current = &node;
    // The parent handle must outlive the pointer to it, so it is held here rather than in a
    // loop-local variable.
    std::optional<juce::ValueTree> ancestor;   // made only when the walk goes up
    auto itself = nodeItself;

    while (current->isValid())
    {
        if (itself)
        {
            // Step 1 of the cascade: an attribute of the node wins over everything the Style sets.
            if (auto* own = current->getPropertyPointer (name))
                return foundIn (*current, *own);

            // Ancestors add only what their classes set: the Style holds them all.
            if (! styleMaySet (name))
                break;

            if (auto* idValue = current->getPropertyPointer (IDs::id))
            {
                const auto idText = idValue->toString();

                if (idText.isNotEmpty())
                {
                    for (const auto& entry : currentStyle.getChildWithName (IDs::nodes))
                    {
                        // The Nodes entry whose type name equals the node's id text applies.
                        if (entry.getType() == juce::StringRef (idText))
                        {
                            if (auto* styled = entry.getPropertyPointer (name))
                                return foundIn (entry, *styled);

                            // Only the first entry with the matching name is consulted, even if it
                            // lacks the property.
                            break;
                        }
                    }
                }
            }
        }

        if (auto* classValue = current->getPropertyPointer (IDs::className))
        {
            const auto classText = classValue->toString();
            const std::string_view text (classText.toRawUTF8(), classText.getNumBytesAsUTF8());

            for (size_t start = 0; start < text.size();)
            {
                // find returns npos at the last piece, which min turns into the text's end;
                // repeated spaces give empty pieces that are skipped.
                const auto end = std::min (text.find (' ', start), text.size());
                const auto piece = text.substr (start, end - start);
                start = end + 1;

                if (piece.empty())
                    continue;

                const auto found = styleClasses.find (piece);

                if (found == styleClasses.end())
                    continue;

                const auto& styleClass = *found->second;

                // On an ancestor only recursive classes contribute; names with no registered class
                // are ignored.
                if (! itself && ! styleClass.isRecursive())
                    continue;

                // The first written class that is active, matches the layout size and sets the
                // property wins, so later classes in the text are not consulted.
                if (styleClass.isActive() && styleClass.matchesSize (layoutWidth, layoutHeight))
                    if (auto* classProperty = styleClass.getNode().getPropertyPointer (name))
                        return foundIn (styleClass.getNode(), *classProperty);
            }
        }

        if (itself)
        {
            const auto& typeEntry = findTypeEntryFor (*current);

            if (auto* typed = typeEntry.getPropertyPointer (name))
                return foundIn (typeEntry, *typed);
        }

        // Ancestors contribute only through their recursive classes; the walk stops
        // below the document's root, and does not start when no class is recursive
        // (it could find nothing, and it would make every lookup cost the node's depth).
        if (! anyRecursiveClass)
            break;

        auto parent = current->getParent();

        // The walk ends at a tree's top or just below the "layout" root, whose own classes never
        // contribute.
        if (! parent.isValid() || parent.hasType (IDs::layout))
            break;

        // The previous ancestor handle is replaced, and current now points at the new one.
        ancestor = std::move (parent);
        current = &*ancestor;
        itself = false;
    }

    if (definedHere != nullptr)
        *definedHere = {};

    // Reached when no level set the property; the owner's default may itself be void.
    return owner.builtInDefault (name);
}

Stylesheet::ScopedTypeCache::~ScopedTypeCache()
{
    // Nested scopes only decrement; the outermost one discards every kept entry so the next scope
    // reads a possibly changed Style afresh.
    if (--stylesheet.typeCacheScopes == 0)
    {
        stylesheet.typesSectionKept = false;
        stylesheet.typesSection = {};
        stylesheet.typeEntries.clear();
        stylesheet.lastTypedNode = {};
        stylesheet.lastTypeIndex = 0;
        stylesheet.styleNamesKept = false;
        stylesheet.styleNames.clear();
    }
}

namespace
{
    size_t nameSlot (const void* key, size_t mask) noexcept
    {
        const auto bits = (juce::pointer_sized_uint) key;
        // Pooled identifier texts share one address per name, so hashing the address stands in for
        // hashing the text; two shifted copies are mixed before masking to the table size.
        return (size_t) ((bits >> 3) ^ (bits >> 11)) & mask;
    }
}

bool Stylesheet::styleMaySet (const juce::Identifier& name) const
{
    // Without a scope nothing is kept, and the answer errs towards looking.
    if (typeCacheScopes == 0)
        return true;

    if (! styleNamesKept)
    {
        std::vector<const void*> names;

        for (const auto* section : { &IDs::nodes, &IDs::classes, &IDs::types })
            for (const auto& entry : currentStyle.getChildWithName (*section))
                for (int i = 0; i < entry.getNumProperties(); ++i)
                    names.push_back (entry.getPropertyName (i).getCharPointer().getAddress());

        // The table is a power of two of at least 16 slots and at least four times the name count:
        // 3 names give 16 slots, 5 names give 32. At least one slot therefore stays empty, which
        // ends every probe.
        size_t size = 16;

        while (size < names.size() * 4)
            size *= 2;

        styleNames.assign (size, nullptr);

        for (const auto* key : names)
        {
            auto slot = nameSlot (key, size - 1);

            // Linear probing; a name already present stops the probe, so duplicates across
            // sections occupy one slot.
            while (styleNames[slot] != nullptr && styleNames[slot] != key)
                slot = (slot + 1) & (size - 1);

            styleNames[slot] = key;
        }

        styleNamesKept = true;
    }

    const auto* key = name.getCharPointer().getAddress();
    const auto mask = styleNames.size() - 1;

    for (auto slot = nameSlot (key, mask);; slot = (slot + 1) & mask)
    {
        if (styleNames[slot] == key)
            return true;

        // An empty slot ends the probe chain, so the name was never inserted.
        if (styleNames[slot] == nullptr)
            return false;
    }
}

const juce::ValueTree& Stylesheet::findTypeEntryFor (const juce::ValueTree& node) const
{
    // Uncached lookups search the Style every time.
    if (typeCacheScopes == 0)
        return findTypeEntry (node.getType());

    // An item reads dozens of properties of its own node in a row: the node's entry is
    // remembered, and finding it again costs one comparison.
    if (node != lastTypedNode)
    {
        // An index rather than a reference is remembered, since typeEntries may grow and move its
        // elements.
        lastTypeIndex = keptTypeEntryIndex (node.getType());
        lastTypedNode = node;
    }

    return typeEntries[lastTypeIndex].second;
}

const juce::ValueTree& Stylesheet::findTypeEntry (const juce::Identifier& type) const
{
    if (typeCacheScopes == 0)
    {
        // Returned by reference to a member, so the result stays valid only until the next
        // uncached lookup.
        typeEntryFound = currentStyle.getChildWithName (IDs::types).getChildWithName (type);
        return typeEntryFound;
    }

    return typeEntries[keptTypeEntryIndex (type)].second;
}

size_t Stylesheet::keptTypeEntryIndex (const juce::Identifier& type) const
{
    if (! typesSectionKept)
    {
        typesSection = currentStyle.getChildWithName (IDs::types);
        typesSectionKept = true;
    }

    // A linear search is enough for the few element types a pass meets.
    for (size_t i = 0; i < typeEntries.size(); ++i)
        if (typeEntries[i].first == type)
            return i;

    // A type without an entry is kept as an invalid tree too, so repeated misses also skip the
    // Style search.
    typeEntries.emplace_back (type, typesSection.getChildWithName (type));
    return typeEntries.size() - 1;
}

juce::Colour Stylesheet::resolveColour (const juce::String& text) const
{
    // Empty text gives a default-constructed Colour, transparent black.
    if (text.isEmpty())
        return {};

    if (! text.startsWithChar ('$'))
        return parseColourText (text);

    if (! currentPalette.isValid())
        return {};

    // Looked up as text: "$" names come from documents and should not grow the
    // identifier pool.
    const auto colourName = text.substring (1);

    for (int i = 0; i < currentPalette.getNumProperties(); ++i)
    {
        const auto propertyName = currentPalette.getPropertyName (i);

        if (propertyName == juce::StringRef (colourName))
            return parseColourText (currentPalette[propertyName].toString());
    }

    // An unknown palette name gives transparent black, as the colour reader states for eight zero
    // digits.
    return parseColourText ("00000000");
}

juce::Colour Stylesheet::parseColour (const juce::String& text)
{
    return parseColourText (text);
}

juce::Image Stylesheet::getBackgroundImage (const juce::ValueTree& node) const
{
    // Resolved by the full cascade, so a class or type may supply the image name.
    const auto name = resolveProperty (IDs::backgroundImage, node);

    if (name.isVoid())
        return {};

    return loadEmbeddedImage (name.toString());
}

//==============================================================================
const Stylesheet::StyleClass* Stylesheet::findStyleClass (const juce::String& name) const
{
    // The view reads the name's UTF-8 bytes in place; the map's transparent comparator finds the
    // key without building a std::string.
    const auto found = styleClasses.find (std::string_view (name.toRawUTF8(), name.getNumBytesAsUTF8()));
    return found != styleClasses.end() ? found->second.get() : nullptr;
}

juce::StringArray Stylesheet::listClassNames() const
{
    juce::StringArray names;

    for (const auto& classNode : currentStyle.getChildWithName (IDs::classes))
        names.add (classNode.getType().toString());

    return names;
}

bool Stylesheet::isInside (const juce::Identifier& section, const juce::ValueTree& node) const
{
    const auto sectionNode = currentStyle.getChildWithName (section);
    // Any depth below the section counts, so properties of a nested entry are inside too.
    return sectionNode.isValid() && node.isAChildOf (sectionNode);
}

bool Stylesheet::isInsideNodes (const juce::ValueTree& node) const       { return isInside (IDs::nodes, node); }
bool Stylesheet::isInsideClasses (const juce::ValueTree& node) const     { return isInside (IDs::classes, node); }
bool Stylesheet::isInsideTypes (const juce::ValueTree& node) const       { return isInside (IDs::types, node); }
bool Stylesheet::isInsidePalettes (const juce::ValueTree& node) const    { return isInside (IDs::palettes, node); }

juce::ValueTree Stylesheet::getOrCreateClassDefinition (const juce::String& name, juce::UndoManager* undoManager)
{
    // An empty name is refused before it could become an identifier.
    if (! currentStyle.isValid() || name.isEmpty())
        return {};

    auto classes = currentStyle.getOrCreateChildWithName (IDs::classes, undoManager);
    return classes.getOrCreateChildWithName (name, undoManager);
}

void Stylesheet::removeClassDefinition (const juce::String& name, juce::UndoManager* undoManager)
{
    auto classes = currentStyle.getChildWithName (IDs::classes);

    for (const auto& classNode : classes)
    {
        if (classNode.getType() == juce::StringRef (name))
        {
            classes.removeChild (classNode, undoManager);
            // Returning right after the removal keeps the loop from going on over a tree that has
            // just changed, and removes only the first class of that name.
            return;
        }
    }
}

juce::StringArray Stylesheet::listPaletteColourNames() const
{
    juce::StringArray names;

    for (int i = 0; i < currentPalette.getNumProperties(); ++i)
        names.add (currentPalette.getPropertyName (i).toString());

    return names;
}

void Stylesheet::addPaletteColour (const juce::String& name, juce::Colour colour)
{
    if (! currentPalette.isValid() || name.isEmpty())
        return;

    const juce::Identifier colourName (name);

    // An existing colour of that name is left untouched.
    if (! currentPalette.hasProperty (colourName))
        currentPalette.setProperty (colourName, colourToText (colour), &owner.getUndoManager());
}

//==============================================================================
void Stylesheet::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    // Fires for any property change of the current palette, the only tree this stylesheet listens
    // to.
    owner.refreshColours();
}

} // namespace tavrin
