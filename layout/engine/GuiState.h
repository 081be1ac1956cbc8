#pragma once

#include "layout/engine/ApplicationSettings.h"
#include "layout/engine/Vocabulary.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <map>
#include <memory>

namespace juce
{
    class AudioProcessor;
    class Button;
    class ButtonParameterAttachment;
    class ComboBox;
    class ComboBoxParameterAttachment;
    class PopupMenu;
    class RangedAudioParameter;
    class Slider;
    class SliderParameterAttachment;
}

namespace tavrin
{

//==============================================================================
/** A callback that items fire by name ("onClick", "onvalue-change", ...). */
using TriggerAction = std::function<void()>;

/** Orders identifiers by their text, code point by code point, case-sensitive. */
struct IdentifierTextOrder
{
    bool operator() (const juce::Identifier& a, const juce::Identifier& b) const noexcept
    {
        return a.toString().compare (b.toString()) < 0;
    }
};

using TriggerMap = std::map<juce::Identifier, TriggerAction, IdentifierTextOrder>;

//==============================================================================
/**
    The data side of one layout-engine instance: the GUI tree (the layout document), the
    state tree with its "Properties" subtree of named values, the named trigger actions
    and the named data objects that plots and meters show.

    A panel owns one GuiState and one GuiBuilder made from it, and uses them in this
    order: register the triggers (setTriggerAction), load the document (loadGuiXml),
    then build. Items copy a trigger's action when they are configured, so an action
    registered after the build reaches an item only at its next configuration.

    Property paths name values below "Properties": "gain" is the property gain of
    "Properties", "mixer:left:gain" the property gain of the child left of the child
    mixer. Every caller asking for one path gets a juce::Value of the same property, so
    all widgets bound to a path share one value.

    The state is also the seam to an audio processor: the virtual operations list and
    find parameters. The plain GUI state has none, so every parameter binding finds
    nothing.

    Message thread only; nothing here reports errors.

    @see GuiBuilder, Stylesheet
*/
class GuiState
{
public:
    /** The base of the data objects kept by id (plot and level sources). */
    class ObjectBase
    {
    public:
        virtual ~ObjectBase() = default;
    };

    //==============================================================================
    /** An empty "layout" GUI tree, an empty "state" tree, no triggers, no objects. */
    GuiState();

    /** The state must outlive every builder made from it. */
    virtual ~GuiState();

    //==============================================================================
    juce::ValueTree getGuiTree() const                  { return guiTree; }

    /** Replaces the GUI tree; listeners of the old tree object move to the new one. */
    void setGuiTree (const juce::ValueTree& newTree);

    /** Makes a layout text (zero-terminated UTF-8, or null) the GUI tree. A text that is
        not UTF-8 or not well-formed XML, or holds no element, leaves the tree as it was. */
    void loadGuiXml (const char* utf8Text);

    juce::ValueTree getStateTree() const                { return stateTree; }

    /** The note states that the keyboard and drum-pad items share. */
    juce::MidiKeyboardState& getKeyboardState() noexcept    { return keyboardState; }

    /** The process-wide settings object every GUI state holds. */
    ApplicationSettings& getEditorSettings() noexcept       { return *editorSettings; }

    /** The "Properties" child of the state tree, or an invalid tree when there is none. */
    juce::ValueTree getPropertyRoot() const;

    /** The "Properties" child, created (without undo) when missing. */
    juce::ValueTree getOrCreatePropertyRoot();

    /** The remembered editor size; false when either side was never stored. */
    bool readLastEditorSize (int& width, int& height) const;
    void storeLastEditorSize (int width, int height);

    //==============================================================================
    /** Stores an action under a name, replacing an earlier one of that name. */
    void setTriggerAction (const juce::Identifier& name, TriggerAction action);

    /** A copy of the action stored under a name; an empty action when there is none. */
    TriggerAction findTriggerAction (const juce::Identifier& name) const;

    /** The trigger names in map order. */
    juce::StringArray listTriggerNames() const;

    /** One item per trigger name, item ids 1, 2, 3 ... in map order (for the editor). */
    juce::PopupMenu createTriggerMenu() const;

    //==============================================================================
    /** The value a property path names. The path's nodes are created when missing, and
        its property is created holding void; empty and blank segments are dropped, so
        "a::b:" is "a:b". A path with no segment gives a detached value. */
    juce::Value valueForPropertyPath (const juce::String& path);

    /** Fills a menu with the property paths below a tree: a sub-menu per child, an item
        per property (choosing it puts its path into the combo box), and "New property",
        which lets the user type a new path. */
    static void buildPropertiesMenu (const juce::ValueTree& tree, juce::ComboBox& comboBox,
                                     juce::PopupMenu& menu, const juce::String& prefix);

    /** The property-path menu over the existing "Properties" tree. */
    juce::PopupMenu createPropertiesMenu (juce::ComboBox& comboBox) const;

    //==============================================================================
    /** Keeps a data object under an id, replacing an earlier one. */
    void setObject (const juce::Identifier& id, std::unique_ptr<ObjectBase> object);

    /** The object under an id if it is of the wanted type, else null. */
    template <typename ObjectType>
    ObjectType* findObject (const juce::String& id) const
    {
        for (const auto& [objectId, object] : objectMap)
            if (objectId.toString() == id)
                return dynamic_cast<ObjectType*> (object.get());

        return nullptr;
    }

    /** The ids of the objects of a type, in map order. */
    template <typename ObjectType>
    juce::StringArray getObjectIDsByType() const
    {
        juce::StringArray ids;

        for (const auto& [objectId, object] : objectMap)
            if (dynamic_cast<ObjectType*> (object.get()) != nullptr)
                ids.add (objectId.toString());

        return ids;
    }

    /** The thread for the background work of data objects (the spectrum analyser's
        steps): not started unless someone who feeds the objects starts it. It stops
        before the objects are deleted. */
    juce::TimeSliceThread& getVisualiserThread() noexcept      { return visualiserThread; }

    //==============================================================================
    /** The parameter ids of the processor behind this state; none for the GUI state. */
    virtual juce::StringArray listParameterIds() const;

    /** The parameter of an id, or null; always null for the GUI state. */
    virtual juce::RangedAudioParameter* findParameter (const juce::String& parameterId) const;

    /** A new attachment of a widget to the parameter of an id, or null when there is
        no such parameter (always for the GUI state). */
    virtual std::unique_ptr<juce::ButtonParameterAttachment> createButtonAttachment (const juce::String& parameterId, juce::Button& button);
    virtual std::unique_ptr<juce::ComboBoxParameterAttachment> createComboBoxAttachment (const juce::String& parameterId, juce::ComboBox& comboBox);
    virtual std::unique_ptr<juce::SliderParameterAttachment> createSliderAttachment (const juce::String& parameterId, juce::Slider& slider);

    /** The menu of parameters for the editor; empty for the GUI state. */
    virtual juce::PopupMenu createParameterMenu() const;

    /** The processor behind this state; null for the GUI state. */
    virtual juce::AudioProcessor* getProcessor() const;

protected:
    /** Taken first, so the shared settings object lives as long as any GUI state. */
    juce::SharedResourcePointer<ApplicationSettings> editorSettings;

    juce::ValueTree guiTree { IDs::layout };
    juce::ValueTree stateTree { IDs::state };
    juce::MidiKeyboardState keyboardState;
    TriggerMap triggerMap;
    std::map<juce::Identifier, std::unique_ptr<ObjectBase>, IdentifierTextOrder> objectMap;
    juce::TimeSliceThread visualiserThread { "Visualiser Thread" };

private:

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuiState)
};

} // namespace tavrin
