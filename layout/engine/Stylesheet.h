#pragma once

#include "layout/engine/GuiState.h"
#include "layout/engine/Vocabulary.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace juce
{
    class LookAndFeel;
}

namespace tavrin
{

//==============================================================================
/**
    What a stylesheet needs from the engine instance that owns it (the GuiBuilder): the
    built-in defaults that end every lookup, the undo manager for its edits of the
    document, the GUI state that holds the property paths, the listener for style-class
    changes and a way to have the item tree re-apply its colours.

    It keeps the stylesheet on the model side: the stylesheet never sees the item tree.
*/
class StylesheetOwner
{
public:
    virtual ~StylesheetOwner() = default;

    /** The built-in default of a property, or void when there is none. */
    virtual juce::var builtInDefault (const juce::Identifier& name) const = 0;

    virtual juce::UndoManager& getUndoManager() = 0;
    virtual GuiState& getGuiState() = 0;

    /** Hears every style class whose "active" flag is bound to a property path. */
    virtual juce::ChangeListener& getStyleClassListener() = 0;

    /** Called when a colour of the current palette changes. */
    virtual void refreshColours() = 0;
};

//==============================================================================
/**
    Answers every layout property of every node of a layout document, from a cascade:

    1. the node's own attribute;
    2. its entry under the current Style's "Nodes" (the child named by the node's "id");
    3. its classes (the "class" text, split at spaces, the class written first winning),
       each only while its "active" flag reads true and the layout size lies inside its
       "media" limits;
    4. its element type's entry under the Style's "Types";
    5. the recursive classes of its ancestors, nearest first, up to the "layout" root;
    6. the built-in defaults (StylesheetOwner::builtInDefault).

    A void result means that nothing sets the property; the reader then applies its own
    default.

    A document's "Styles" child holds one or more Styles; "selected" names the one in
    force (else the first). A Style holds "Nodes", "Classes", "Types" and "Palettes".
    Colours may name a colour of the current (first) palette as "$name".

    The stylesheet also keeps the registry of named look-and-feels (it owns them), the
    registry of style classes with their media limits and "active" flags, the layout
    size, and the valid size range: while the layout size stays inside that range no
    media class can change its state, so an ordinary resize costs one comparison.

    Every GuiBuilder owns one stylesheet. Message thread only.

    @see GuiBuilder, StyleGradient, parseColourText
*/
class Stylesheet : private juce::ValueTree::Listener
{
public:
    //==============================================================================
    /** Width and height limits, minimum inclusive, maximum exclusive. */
    struct MediaBounds
    {
        int minWidth = 0, maxWidth = INT_MAX, minHeight = 0, maxHeight = INT_MAX;

        bool contains (int width, int height) const noexcept
        {
            return minWidth <= width && width < maxWidth && minHeight <= height && height < maxHeight;
        }

        bool operator== (const MediaBounds& other) const noexcept
        {
            return minWidth == other.minWidth && maxWidth == other.maxWidth
                && minHeight == other.minHeight && maxHeight == other.maxHeight;
        }
    };

    //==============================================================================
    /**
        One child of the current Style's "Classes": its media limits, whether ancestors
        pass it on ("recursive") and its "active" flag. When the flag is bound to a
        property path and that value changes, the class sends a change message
        (asynchronously, coalesced by the framework) to its listeners.
    */
    class StyleClass : public juce::ChangeBroadcaster,
                       private juce::Value::Listener
    {
    public:
        explicit StyleClass (const juce::ValueTree& node);
        ~StyleClass() override;

        /** The active flag refers to the given value from now on. */
        void bindActiveValue (const juce::Value& value);

        bool isActive() const;
        bool matchesSize (int width, int height) const noexcept     { return media.contains (width, height); }
        MediaBounds getMediaBounds() const noexcept                  { return media; }
        bool isRecursive() const noexcept                            { return recursive; }
        const juce::ValueTree& getNode() const noexcept              { return node; }

    private:
        void valueChanged (juce::Value&) override;

        juce::ValueTree node;
        juce::Value active { true };
        MediaBounds media;
        bool recursive = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StyleClass)
    };

    //==============================================================================
    explicit Stylesheet (StylesheetOwner& owner);
    ~Stylesheet() override;

    //==============================================================================
    /** Makes a Style node current (invalid for none) and re-reads its palette. */
    void setStyle (const juce::ValueTree& style);

    juce::ValueTree getCurrentStyle() const                 { return currentStyle; }
    juce::ValueTree getCurrentPalette() const               { return currentPalette; }

    /** The current Style's first palette becomes current; a Style without palettes
        gets an empty "default" one (through the owner's undo manager). */
    void updateCurrentPalette();

    /** Rebuilds the style-class registry from the current Style's "Classes" and binds
        each class's "active" path to its value in the GUI state. */
    void updateStyleClasses();

    /** Recomputes the valid size range around the stored layout size. */
    void updateValidRanges();

    /** Stores the layout size; true when it lies inside the valid range (no media class
        can have changed state), false when the range must be recomputed. */
    bool setWindowSize (int width, int height) noexcept;

    int getLayoutWidth() const noexcept                     { return layoutWidth; }
    int getLayoutHeight() const noexcept                    { return layoutHeight; }
    MediaBounds getValidRange() const noexcept              { return validRange; }

    //==============================================================================
    /** The value of a property for a node, by the cascade. nodeItself is true for the
        node being configured and false for an ancestor (only its recursive classes
        count); definedHere, when given, receives the node that held the value (an
        invalid tree for a built-in default). */
    juce::var resolveProperty (const juce::Identifier& name, const juce::ValueTree& node,
                               bool nodeItself = true, juce::ValueTree* definedHere = nullptr) const;

    /** A colour text that may name a palette colour ("$name"); empty text, a missing
        palette or a name the palette lacks give transparent black. */
    juce::Colour resolveColour (const juce::String& text) const;

    /** A colour text without palette references (see parseColourText). */
    static juce::Colour parseColour (const juce::String& text);

    /** The stored image that "background-image" names for a node, or a null image. */
    juce::Image getBackgroundImage (const juce::ValueTree& node) const;

    //==============================================================================
    /** Takes a look-and-feel under a name. A name that is taken keeps its first object;
        the new one is destroyed. */
    void registerLookAndFeel (const juce::String& name, std::unique_ptr<juce::LookAndFeel> lookAndFeel);

    /** The registered names, sorted. */
    juce::StringArray listLookAndFeelNames() const;

    /** The look-and-feel that a node's "lookAndFeel" names (by the cascade), or null. */
    juce::LookAndFeel* lookAndFeelForNode (const juce::ValueTree& node) const;

    //==============================================================================
    /** The registered class of that name, or null. */
    const StyleClass* findStyleClass (const juce::String& name) const;

    /** The names of the current Style's classes, in document order. */
    juce::StringArray listClassNames() const;

    bool isInsideNodes (const juce::ValueTree& node) const;
    bool isInsideClasses (const juce::ValueTree& node) const;
    bool isInsideTypes (const juce::ValueTree& node) const;
    bool isInsidePalettes (const juce::ValueTree& node) const;

    /** The class's definition under "Classes", created (with "Classes") when missing;
        invalid without a current Style. */
    juce::ValueTree getOrCreateClassDefinition (const juce::String& name, juce::UndoManager* undoManager);

    void removeClassDefinition (const juce::String& name, juce::UndoManager* undoManager);

    /** The colour names of the current palette, in order. */
    juce::StringArray listPaletteColourNames() const;

    /** Adds a colour to the current palette unless the name is taken (undoable). */
    void addPaletteColour (const juce::String& name, juce::Colour colour);

    //==============================================================================
    /**
        While one lives, the stylesheet keeps the "Types" entries that its lookups find,
        instead of searching the Style for them at every lookup, and the names of the
        properties that the Style's "Nodes", "Classes" and "Types" set: a property none
        of them sets comes from the node's own attribute or the built-in default alone.
        For a pass that reads the properties of many nodes and changes no Style (building
        or reconfiguring the item tree). Scopes may nest; what is kept goes with the
        outermost one.
    */
    class ScopedTypeCache
    {
    public:
        explicit ScopedTypeCache (const Stylesheet& s) noexcept : stylesheet (s)   { ++stylesheet.typeCacheScopes; }
        ~ScopedTypeCache();

    private:
        const Stylesheet& stylesheet;
        JUCE_DECLARE_NON_COPYABLE (ScopedTypeCache)
    };

    //==============================================================================
    /** The Style that every document without one gets: classes "plot-view",
        "nomargin", "group" and "transparent", and entries for the "Slider",
        "ToggleButton", "TextButton", "ComboBox", "Plot" and "XYDragComponent" types. */
    static juce::ValueTree makeBuiltInStyle();

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    bool isInside (const juce::Identifier& section, const juce::ValueTree& node) const;

    /** The current Style's "Types" entry for an element type (invalid for none). */
    const juce::ValueTree& findTypeEntry (const juce::Identifier& type) const;

    /** The entry for a node's element type; while a ScopedTypeCache lives, the last
        node asked about answers without a search. */
    const juce::ValueTree& findTypeEntryFor (const juce::ValueTree& node) const;

    /** The index in typeEntries of a type's kept entry, added when missing. */
    size_t keptTypeEntryIndex (const juce::Identifier& type) const;

    struct LookAndFeelDeleter
    {
        void operator() (juce::LookAndFeel*) const noexcept;
    };

    StylesheetOwner& owner;
    juce::ValueTree currentStyle;
    juce::ValueTree currentPalette;

    std::map<juce::String, std::unique_ptr<juce::LookAndFeel, LookAndFeelDeleter>> lookAndFeels;

    // Keyed by the name's UTF-8 bytes (whose order is code-point order), so that the
    // cascade can look up the pieces of a "class" text without copying them.
    std::map<std::string, std::unique_ptr<StyleClass>, std::less<>> styleClasses;

    int layoutWidth = 0, layoutHeight = 0;
    MediaBounds validRange;
    bool anyRecursiveClass = false;

    // The entries kept while a ScopedTypeCache lives (a handful of element types).
    mutable int typeCacheScopes = 0;
    mutable bool typesSectionKept = false;
    mutable juce::ValueTree typesSection, typeEntryFound;
    mutable std::vector<std::pair<juce::Identifier, juce::ValueTree>> typeEntries;
    mutable juce::ValueTree lastTypedNode;
    mutable size_t lastTypeIndex = 0;

    // The names (by the address of their pooled text) that the Style sets, while a
    // ScopedTypeCache lives.
    // An open-addressed table (a power of two long, at most a quarter full).
    mutable bool styleNamesKept = false;
    mutable std::vector<const void*> styleNames;

    /** False when nothing in the current Style can set the property (only while a
        ScopedTypeCache lives; true otherwise). */
    bool styleMaySet (const juce::Identifier& name) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Stylesheet)
};

} // namespace tavrin
