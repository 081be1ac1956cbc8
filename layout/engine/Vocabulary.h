#pragma once

#include <juce_core/juce_core.h>

/**
    The words of the layout engine: every element name, property name, option value and
    fixed text that a layout document, the stylesheet, the items and the editor use.

    Names are juce::Identifier objects. The framework interns every identifier in its
    global string pool, so two identifiers of equal text share one pointer, and every
    property lookup (juce::ValueTree, juce::NamedValueSet) compares those pointers. Each
    constant below is one program-wide object (a C++17 inline variable) created during
    static initialisation; an identifier made later from the same text is the same
    interned name, so `juce::Identifier ("font-size") == IDs::fontSize`.

    Option values are the texts that documents write into properties ("flexbox",
    "space-between", ...). They arrive as strings inside juce::var values and are
    compared as text by the readers.

    Names are case-sensitive: "onclick" is not IDs::onClick.
*/
namespace tavrin
{

namespace IDs
{
   // Each entry expands to one definition: TAVRIN_ID (fontSize, "font-size") becomes inline const
   // juce::Identifier fontSize { "font-size" };. The first argument is the name used in C++ and
   // the second is the exact text of documents, kept with its hyphens, underscores and capitals,
   // as in "thumbnormal_image" and "onClick". The two can differ: className holds "class" and
   // defaultPalette holds "default", words that C++ reserves. A repeated first argument fails to
   // compile; a repeated text compiles and yields equal identifiers. The macro is undefined before
   // the namespace closes, so it never reaches includers.
   #define TAVRIN_ID(name, text) inline const juce::Identifier name { text };

    //==============================================================================
    // Elements of a layout document and of the state trees
    TAVRIN_ID (layout,               "layout")
    TAVRIN_ID (view,                 "View")
    TAVRIN_ID (styles,               "Styles")
    TAVRIN_ID (style,                "Style")
    TAVRIN_ID (nodes,                "Nodes")
    TAVRIN_ID (classes,              "Classes")
    TAVRIN_ID (types,                "Types")
    TAVRIN_ID (palettes,             "Palettes")
    TAVRIN_ID (media,                "media")

    TAVRIN_ID (slider,               "Slider")
    TAVRIN_ID (comboBox,             "ComboBox")
    TAVRIN_ID (textButton,           "TextButton")
    TAVRIN_ID (toggleButton,         "ToggleButton")
    TAVRIN_ID (label,                "Label")
    TAVRIN_ID (plot,                 "Plot")
    TAVRIN_ID (xyDragComponent,      "XYDragComponent")
    TAVRIN_ID (keyboardComponent,    "KeyboardComponent")
    TAVRIN_ID (drumpadComponent,     "DrumpadComponent")
    TAVRIN_ID (meter,                "Meter")
    TAVRIN_ID (midiLearn,            "MidiLearn")
    TAVRIN_ID (listBox,              "ListBox")
    TAVRIN_ID (imageButton,          "ImageButton")
    TAVRIN_ID (progressBar,          "ProgressBar")
    TAVRIN_ID (eqComponent,          "EqComponent")
    TAVRIN_ID (webBrowserComponent,  "WebBrowserComponent")

    TAVRIN_ID (state,                "state")
    TAVRIN_ID (properties,           "Properties")
    TAVRIN_ID (lastSize,             "last-size")
    TAVRIN_ID (param,                "PARAM")
    TAVRIN_ID (mappings,             "mappings")
    TAVRIN_ID (mapping,              "mapping")

    //==============================================================================
    // Properties of every item
    TAVRIN_ID (id,                   "id")
    TAVRIN_ID (className,            "class")
    TAVRIN_ID (visibility,           "visibility")
    TAVRIN_ID (lookAndFeel,          "lookAndFeel")
    TAVRIN_ID (tooltip,              "tooltip")
    TAVRIN_ID (accessibility,        "accessibility")
    TAVRIN_ID (title,                "title")
    TAVRIN_ID (description,          "description")
    TAVRIN_ID (helpText,             "help-text")
    TAVRIN_ID (focusOrder,           "focus-order")
    TAVRIN_ID (posX,                 "pos-x")
    TAVRIN_ID (posY,                 "pos-y")
    TAVRIN_ID (posWidth,             "pos-width")
    TAVRIN_ID (posHeight,            "pos-height")
    TAVRIN_ID (width,                "width")
    TAVRIN_ID (height,               "height")
    TAVRIN_ID (minWidth,             "min-width")
    TAVRIN_ID (maxWidth,             "max-width")
    TAVRIN_ID (minHeight,            "min-height")
    TAVRIN_ID (maxHeight,            "max-height")
    TAVRIN_ID (flexGrow,             "flex-grow")
    TAVRIN_ID (flexShrink,           "flex-shrink")
    TAVRIN_ID (flexOrder,            "flex-order")
    TAVRIN_ID (flexAlignSelf,        "flex-align-self")
    TAVRIN_ID (tooltipText,          "tooltip-text")
    TAVRIN_ID (tooltipBackground,    "tooltip-background")
    TAVRIN_ID (tooltipOutline,       "tooltip-outline")
    TAVRIN_ID (fontSize,             "font-size")

    //==============================================================================
    // Properties of a container ("View")
    TAVRIN_ID (display,              "display")
    TAVRIN_ID (repaintHz,            "repaint-hz")
    TAVRIN_ID (scrollMode,           "scroll-mode")
    TAVRIN_ID (focusContainer,       "focus-container")
    TAVRIN_ID (flexDirection,        "flex-direction")
    TAVRIN_ID (flexWrap,             "flex-wrap")
    TAVRIN_ID (flexAlignContent,     "flex-align-content")
    TAVRIN_ID (flexAlignItems,       "flex-align-items")
    TAVRIN_ID (flexJustifyContent,   "flex-justify-content")
    TAVRIN_ID (tabbedOrientation,    "tabbed-orientation")
    TAVRIN_ID (tabbedRemoveDistance, "tabbed-removedistance")
    TAVRIN_ID (selectChange,         "select-change")

    //==============================================================================
    // Decoration
    TAVRIN_ID (border,               "border")
    TAVRIN_ID (margin,               "margin")
    TAVRIN_ID (padding,              "padding")
    TAVRIN_ID (radius,               "radius")
    TAVRIN_ID (caption,              "caption")
    TAVRIN_ID (captionSize,          "caption-size")
    TAVRIN_ID (captionColor,         "caption-color")
    TAVRIN_ID (captionPlacement,     "caption-placement")
    TAVRIN_ID (backgroundColor,      "background-color")
    TAVRIN_ID (borderColor,          "border-color")
    TAVRIN_ID (backgroundImage,      "background-image")
    TAVRIN_ID (backgroundAlpha,      "background-alpha")
    TAVRIN_ID (backgroundGradient,   "background-gradient")
    TAVRIN_ID (imagePlacement,       "image-placement")
    TAVRIN_ID (backgroundImageCorner,"backgroundimage-corner")
    TAVRIN_ID (tabCaption,           "tab-caption")
    TAVRIN_ID (tabColor,             "tab-color")

    //==============================================================================
    // Properties of the item types
    TAVRIN_ID (sliderType,           "slider-type")
    TAVRIN_ID (sliderTextbox,        "slider-textbox")
    TAVRIN_ID (value,                "value")
    TAVRIN_ID (minValue,             "min-value")
    TAVRIN_ID (maxValue,             "max-value")
    TAVRIN_ID (interval,             "interval")
    TAVRIN_ID (suffix,               "suffix")
    TAVRIN_ID (filmstrip,            "filmstrip")
    TAVRIN_ID (numFilmstripImages,   "num-filmstrip-images")
    TAVRIN_ID (onValueChange,        "onvalue-change")
    TAVRIN_ID (parameter,            "parameter")
    TAVRIN_ID (thumbNormalImage,     "thumbnormal_image")
    TAVRIN_ID (thumbDisableImage,    "thumbdisable_image")
    TAVRIN_ID (foreNormalImage,      "forenormal_image")
    TAVRIN_ID (sliderBackground,     "slider-background")
    TAVRIN_ID (sliderThumb,          "slider-thumb")
    TAVRIN_ID (sliderTrack,          "slider-track")
    TAVRIN_ID (rotaryFill,           "rotary-fill")
    TAVRIN_ID (rotaryOutline,        "rotary-outline")
    TAVRIN_ID (sliderText,           "slider-text")
    TAVRIN_ID (sliderTextBackground, "slider-text-background")
    TAVRIN_ID (sliderTextHighlight,  "slider-text-highlight")
    TAVRIN_ID (sliderTextOutline,    "slider-text-outline")

    TAVRIN_ID (text,                 "text")
    TAVRIN_ID (itemText,             "item-text")
    TAVRIN_ID (comboBackground,      "combo-background")
    TAVRIN_ID (comboText,            "combo-text")
    TAVRIN_ID (comboOutline,         "combo-outline")
    TAVRIN_ID (comboButton,          "combo-button")
    TAVRIN_ID (comboArrow,           "combo-arrow")
    TAVRIN_ID (comboFocusedOutline,  "combo-focused-outline")
    TAVRIN_ID (comboMenuBackground,  "combo-menu-background")
    TAVRIN_ID (comboMenuBackgroundHighlight, "combo-menu-background-highlight")
    TAVRIN_ID (comboMenuText,        "combo-menu-text")
    TAVRIN_ID (comboMenuTextHighlight, "combo-menu-text-highlight")

    TAVRIN_ID (buttonRadioGroup,     "button-radio-group")
    TAVRIN_ID (buttonRadioValue,     "button-radio-value")
    TAVRIN_ID (onClick,              "onClick")
    TAVRIN_ID (buttonColor,          "button-color")
    TAVRIN_ID (buttonOnColor,        "button-on-color")
    TAVRIN_ID (buttonOffText,        "button-off-text")
    TAVRIN_ID (buttonOnText,         "button-on-text")

    TAVRIN_ID (normalImage,          "normal_image")
    TAVRIN_ID (overImage,            "over_image")
    TAVRIN_ID (downImage,            "down_image")
    TAVRIN_ID (disableImage,         "disable_image")
    TAVRIN_ID (foreOverImage,        "foreover_image")
    TAVRIN_ID (foreDownImage,        "foredown_image")
    TAVRIN_ID (foreDisableImage,     "foredisable_image")
    TAVRIN_ID (foreImagePosition,    "foreimage_position")
    TAVRIN_ID (textPosition,         "text_position")
    TAVRIN_ID (toggleText,           "toggle-text")
    TAVRIN_ID (toggleTick,           "toggle-tick")
    TAVRIN_ID (toggleTickDisabled,   "toggle-tick-disabled")

    TAVRIN_ID (justification,        "justification")
    TAVRIN_ID (editable,             "editable")
    TAVRIN_ID (editboxTopLeft,       "editbox-topleft")
    TAVRIN_ID (onTextChange,         "ontext-change")
    TAVRIN_ID (labelBackground,      "label-background")
    TAVRIN_ID (labelOutline,         "label-outline")
    TAVRIN_ID (labelText,            "label-text")
    TAVRIN_ID (labelEditingBackground, "label-editing-background")
    TAVRIN_ID (labelEditingOutline,  "label-editing-outline")
    TAVRIN_ID (labelEditingText,     "label-editing-text")

    TAVRIN_ID (fontBold,             "font-bold")
    TAVRIN_ID (textColor,            "text-color")

    TAVRIN_ID (maxvalue,             "maxvalue")
    TAVRIN_ID (intertimeval,         "intertimeval")
    TAVRIN_ID (onTimer,              "ontimer")
    TAVRIN_ID (onComplete,           "oncomplete")
    TAVRIN_ID (progressBkColor,      "progress-bkcolor")
    TAVRIN_ID (progressForeColor,    "progress-forecolor")

    TAVRIN_ID (source,               "source")
    TAVRIN_ID (plotDecay,            "plot-decay")
    TAVRIN_ID (plotGradient,         "plot-gradient")
    TAVRIN_ID (plotColor,            "plot-color")
    TAVRIN_ID (plotFillColor,        "plot-fill-color")
    TAVRIN_ID (plotInactiveColor,    "plot-inactive-color")
    TAVRIN_ID (plotInactiveFillColor, "plot-inactive-fill-color")

    TAVRIN_ID (barBackgroundColor,   "bar-background-color")
    TAVRIN_ID (outlineColor,         "outline-color")
    TAVRIN_ID (barFillColor,         "bar-fill-color")
    TAVRIN_ID (tickmarkColor,        "tickmark-color")

    TAVRIN_ID (parameterX,           "parameter-x")
    TAVRIN_ID (parameterY,           "parameter-y")
    TAVRIN_ID (rightClick,           "right-click")
    TAVRIN_ID (xyCrosshair,          "xy-crosshair")
    TAVRIN_ID (xyRadius,             "xy-radius")
    TAVRIN_ID (xySenseFactor,        "xy-sense-factor")
    TAVRIN_ID (xyJumpToClick,        "xy-jump-to-click")
    TAVRIN_ID (xyDragHandle,         "xy-drag-handle")
    TAVRIN_ID (xyDragHandleOver,     "xy-drag-handle-over")
    TAVRIN_ID (xyHorizontal,         "xy-horizontal")
    TAVRIN_ID (xyHorizontalOver,     "xy-horizontal-over")
    TAVRIN_ID (xyVertical,           "xy-vertical")
    TAVRIN_ID (xyVerticalOver,       "xy-vertical-over")

    TAVRIN_ID (keyWidth,             "key-width")
    TAVRIN_ID (orientation,          "orientation")
    TAVRIN_ID (whiteNoteColor,       "white-note-color")
    TAVRIN_ID (blackNoteColor,       "black-note-color")
    TAVRIN_ID (keySeparatorLineColor, "key-separator-line-color")
    TAVRIN_ID (mouseOverColor,       "mouse-over-color")
    TAVRIN_ID (keyDownColor,         "key-down-color")

    TAVRIN_ID (padColumns,           "pad-columns")
    TAVRIN_ID (padRows,              "pad-rows")
    TAVRIN_ID (padRootNote,          "pad-root-note")
    TAVRIN_ID (drumpadBackground,    "drumpad-background")
    TAVRIN_ID (drumpadFill,          "drumpad-fill")
    TAVRIN_ID (drumpadOutline,       "drumpad-outline")
    TAVRIN_ID (drumpadDownFill,      "drumpad-down-fill")
    TAVRIN_ID (drumpadDownOutline,   "drumpad-down-outline")
    TAVRIN_ID (drumpadTouch,         "drumpad-touch")

    TAVRIN_ID (rowHeight,            "row-height")
    TAVRIN_ID (thumbColor,           "thumb-color")
    TAVRIN_ID (url,                  "url")

    //==============================================================================
    // The structure of "Styles"
    TAVRIN_ID (selected,             "selected")
    TAVRIN_ID (name,                 "name")
    TAVRIN_ID (recursive,            "recursive")
    TAVRIN_ID (active,               "active")
    TAVRIN_ID (defaultPalette,       "default")

    //==============================================================================
    // The processor-side state, the editor and the plug-in editor glue
    TAVRIN_ID (cc,                   "cc")
    TAVRIN_ID (settings,             "Settings")
    TAVRIN_ID (scrollPos,            "scrollPos")
    TAVRIN_ID (resizable,            "resizable")
    TAVRIN_ID (resizeCorner,         "resize-corner")
    TAVRIN_ID (aspect,               "aspect")
    TAVRIN_ID (root,                 "root")
    TAVRIN_ID (swatches,             "swatches")
    TAVRIN_ID (colour,               "colour")

   #undef TAVRIN_ID
}

//==============================================================================
/** The option values and fixed texts that documents and the editor write. */
namespace Values
{
    // "display"
    inline const juce::String contents               { "contents" };
    // Unlike the IDs, these are plain juce::String objects, not interned names, so matching one
    // against a property's text means comparing contents rather than pointers. Each is still a
    // single inline object shared by every translation unit.
    inline const juce::String flexbox                { "flexbox" };
    // Of the display texts, only this one has its own group of option values further down, the
    // "tabbed-orientation" texts. The container properties tabbed-orientation and
    // tabbed-removedistance sit beside it in IDs.
    inline const juce::String tabbed                 { "tabbed" };

    // "scroll-mode"
    inline const juce::String noScroll               { "no-scroll" };
    // The one-axis modes share the "scroll-" start but are whole values of their own. A content
    // comparison never takes "scroll-horizontal" for "scroll" or the reverse.
    inline const juce::String scrollHorizontal       { "scroll-horizontal" };
    inline const juce::String scrollVertical         { "scroll-vertical" };
    // The bare "scroll" text is the shortest of the four modes. As a separate constant it can be
    // matched without also matching the one-axis texts that begin with it.
    inline const juce::String scroll                 { "scroll" };

    // "focus-container"
    inline const juce::String focusNone              { "focus-none" };
    // This value has the same text as the property name IDs::focusContainer, but the two are
    // different objects of different types. The Identifier is the key a reader looks up on a node,
    // and this String is one of the texts that key's value may hold.
    inline const juce::String focusContainer         { "focus-container" };
    // This text extends "focus-container" with "-keyboard". A whole-content comparison keeps it
    // distinct from the previous value, so the two never match each other.
    inline const juce::String focusKeyboardContainer { "focus-keyboard-container" };

    // "flex-direction"
    inline const juce::String row                    { "row" };
    // The reversed directions add "-reverse" to the base text. "row-reverse" and "column-reverse"
    // are therefore separate whole values, not row or column plus a flag.
    inline const juce::String rowReverse             { "row-reverse" };
    inline const juce::String column                 { "column" };
    inline const juce::String columnReverse          { "column-reverse" };

    // "flex-wrap"
    inline const juce::String nowrap                 { "nowrap" };
    // The texts must be written exactly: "nowrap" has no hyphen, while "wrap-reverse" has one.
    inline const juce::String wrap                   { "wrap" };
    inline const juce::String wrapReverse            { "wrap-reverse" };

    // "flex-align-content", "flex-align-items", "flex-justify-content", "flex-align-self"
    inline const juce::String stretch                { "stretch" };
    // One set serves all four alignment properties named above, so a value is spelled the same
    // whichever of them holds it. The ends are the short words "start" and "end".
    inline const juce::String start                  { "start" };
    inline const juce::String end                    { "end" };
    // This spelling differs from Values::centred, which holds "centred" for image placement. A
    // document must use the spelling of the property's own group, since the two texts are not
    // equal.
    inline const juce::String center                 { "center" };
    // As throughout this header, hyphen-separated texts become camel-case C++ names:
    // "space-between" is spaceBetween and "focus-keyboard-container" is focusKeyboardContainer.
    inline const juce::String spaceBetween           { "space-between" };
    inline const juce::String spaceAround            { "space-around" };
    // The variable cannot be called auto, which is a C++ keyword, so its name differs from its
    // text "auto".
    inline const juce::String autoAlign              { "auto" };

    // "tabbed-orientation": any text but the first three puts the tabs at the bottom
    inline const juce::String tabsLeft               { "tabs-left" };
    inline const juce::String tabsTop                { "tabs-top" };
    inline const juce::String tabsRight              { "tabs-right" };
    inline const juce::String tabsBottom             { "tabs-botton" };

    // "image-placement"
    inline const juce::String centred                { "centred" };
    // The two placement texts, "centred" and "fill", match only in full; a document writing
    // "centered" matches neither.
    inline const juce::String fill                   { "fill" };

    // "orientation" of the keyboard
    inline const juce::String verticalLeft           { "vertical-left" };
    // Only the two vertical keyboard orientations have constants here; each names its side in
    // full.
    inline const juce::String verticalRight          { "vertical-right" };

    // The look every item gets when nothing names one
    inline const juce::String defaultLookAndFeel     { "TavrinCrest" };

    // Drag-and-drop descriptions of the editor and the MIDI-learn item
    inline const juce::String selectedDragText       { "selected" };
    // Unlike selectedDragText, which is a whole description, this is only the leading part of one,
    // ending at the colon. A description is matched by how it begins rather than by equality.
    inline const juce::String dragCCPrefix           { "dragCC:" };

    //==============================================================================
    /** "slider-type" values, in this order. */
    inline const juce::StringArray sliderTypes       { "auto", "linear-horizontal", "linear-vertical",
                                                       "rotary", "rotary-horizontal-vertical", "inc-dec-buttons" };

    /** "slider-textbox" values, in this order. */
    inline const juce::StringArray sliderTextBoxes   { "no-textbox", "textbox-above", "textbox-below",
                                                       "textbox-left", "textbox-right" };

    /** "xy-crosshair" values, in this order. */
    inline const juce::StringArray crosshairModes    { "no-crosshair", "vertical", "horizontal", "crosshair" };
}

} // namespace tavrin
