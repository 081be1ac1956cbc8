/*
 * Holds the GUI side of the state: the layout tree, a state tree whose "properties" child stores
 * values addressed by colon-separated paths, the last editor size, named trigger actions and owned
 * objects. valueForPropertyPath creates missing nodes and properties, so items can bind a Value
 * before anything writes it. Parameter and processor lookups find nothing here.
 */
#include "layout/engine/GuiState.h"

#include "layout/engine/LayoutDocument.h"
#include "layout/engine/StyleValues.h"

namespace tavrin
{

GuiState::GuiState() = default;

GuiState::~GuiState()
{
    // Its clients are objects of the map, which go next.
    visualiserThread.stopThread (1000);
}

//==============================================================================
void GuiState::setGuiTree (const juce::ValueTree& newTree)
{
    guiTree = newTree;
}

void GuiState::loadGuiXml (const char* utf8Text)
{
    auto loaded = parseLayoutText (utf8Text);

    // Text that does not parse leaves the current layout tree in place.
    if (loaded.isValid())
        guiTree = loaded;
}

juce::ValueTree GuiState::getPropertyRoot() const
{
    // This can be an invalid tree until something has created the properties child.
    return stateTree.getChildWithName (IDs::properties);
}

juce::ValueTree GuiState::getOrCreatePropertyRoot()
{
    return stateTree.getOrCreateChildWithName (IDs::properties, nullptr);
}

bool GuiState::readLastEditorSize (int& width, int& height) const
{
    // The child is made on first use, as storeLastEditorSize would.
    auto tree = stateTree;
    // The local copy shares its data with stateTree, which lets this const method create the
    // child. If only one of width and height is stored, the method returns false and leaves both
    // outputs untouched.
    const auto lastSize = tree.getOrCreateChildWithName (IDs::lastSize, nullptr);

    if (! lastSize.hasProperty (IDs::width) || ! lastSize.hasProperty (IDs::height))
        return false;

    width = readInteger (lastSize[IDs::width]);
    height = readInteger (lastSize[IDs::height]);
    return true;
}

void GuiState::storeLastEditorSize (int width, int height)
{
    auto lastSize = stateTree.getOrCreateChildWithName (IDs::lastSize, nullptr);
    lastSize.setProperty (IDs::width, width, nullptr);
    lastSize.setProperty (IDs::height, height, nullptr);
}

//==============================================================================
void GuiState::setTriggerAction (const juce::Identifier& name, TriggerAction action)
{
    // Setting an action under an existing name replaces the old action.
    triggerMap[name] = std::move (action);
}

TriggerAction GuiState::findTriggerAction (const juce::Identifier& name) const
{
    const auto found = triggerMap.find (name);
    // An unknown name gives a default-constructed action.
    return found != triggerMap.end() ? found->second : TriggerAction();
}

juce::StringArray GuiState::listTriggerNames() const
{
    juce::StringArray names;

    for (const auto& entry : triggerMap)
        names.add (entry.first.toString());

    return names;
}

//==============================================================================
juce::Value GuiState::valueForPropertyPath (const juce::String& path)
{
    juce::StringArray segments;
    // For example, "synth:osc:level" walks or creates nodes synth and osc under the properties
    // root and binds property level. Empty segments are dropped, so "a::b:" means a then b.
    segments.addTokens (path, ":", "");
    segments.removeEmptyStrings (true);

    // A path with no segments, such as ":", gives an unbound Value.
    if (segments.isEmpty())
        return juce::Value();

    auto node = getOrCreatePropertyRoot();

    for (int i = 0; i < segments.size() - 1; ++i)
        node = node.getOrCreateChildWithName (segments[i], nullptr);

    const juce::Identifier propertyName (segments[segments.size() - 1]);

    // The property is created empty, so the path exists in the state tree from its first binding.
    if (! node.hasProperty (propertyName))
        node.setProperty (propertyName, {}, nullptr);

    // No undo manager is passed, so edits made through bound values are not undoable.
    return node.getPropertyAsValue (propertyName, nullptr);
}

//==============================================================================
void GuiState::setObject (const juce::Identifier& id, std::unique_ptr<ObjectBase> object)
{
    // Storing under an existing id destroys the object held there before.
    objectMap[id] = std::move (object);
}

//==============================================================================
juce::StringArray GuiState::listParameterIds() const                          { return {}; }
// A state without a processor has no parameters, so these lookups find nothing and give null.
juce::RangedAudioParameter* GuiState::findParameter (const juce::String&) const { return nullptr; }
juce::AudioProcessor* GuiState::getProcessor() const                          { return nullptr; }

} // namespace tavrin
