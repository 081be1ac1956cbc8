/*
 * Connects a processor's parameters to the GUI state tree. ParameterIdMap indexes ranged
 * parameters by id and copies their plain values to and from "PARAM" children. saveToMemory writes
 * the parameters into the tree, then streams the tree. restoreFromMemory merges a loaded tree into
 * the live one, then pushes its values to the parameters. MidiParameterMapper rebuilds a
 * controller-to-parameter table from the shared settings, and a lock guards it for readers on
 * other threads.
 */
#include "layout/engine/ProcessorState.h"

#include "layout/engine/StyleValues.h"
#include "layout/engine/Vocabulary.h"

namespace tavrin
{

namespace
{
    double plainValueOf (const juce::RangedAudioParameter& parameter)
    {
        const auto& range = parameter.getNormalisableRange();
        // Clamped, converted to plain units and snapped, so the stored value is a legal step of
        // the range.
        return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getValue())));
    }

    /** Makes a tree equal to another in place: nodes of the same type are kept (in the
        order they come), so juce::Value objects bound to their properties stay bound. */
    void mergeInto (juce::ValueTree target, const juce::ValueTree& source)
    {
        // copyPropertiesFrom also removes properties the source lacks, so the target's properties
        // end up equal to the source's.
        target.copyPropertiesFrom (source, nullptr);

        // The target nodes already matched, so each target child serves at most one source child.
        std::vector<juce::ValueTree> kept;

        for (const auto& sourceChild : source)
        {
            juce::ValueTree match;

            for (const auto& targetChild : target)
            {
                // Children are matched by type and order, not by any id: target [A1, B, A2] and
                // source [A, A] give A1 and A2 merged, B removed.
                if (targetChild.getType() == sourceChild.getType()
                     && std::find (kept.begin(), kept.end(), targetChild) == kept.end())
                {
                    match = targetChild;
                    break;
                }
            }

            if (match.isValid())
            {
                mergeInto (match, sourceChild);
            }
            else
            {
                // A deep copy, so nodes of the loaded tree are not shared into the live tree.
                match = sourceChild.createCopy();
                target.appendChild (match, nullptr);
            }

            kept.push_back (match);
        }

        // Backwards, so a removal does not shift indexes still to be checked.
        for (int i = target.getNumChildren(); --i >= 0;)
            if (std::find (kept.begin(), kept.end(), target.getChild (i)) == kept.end())
                target.removeChild (i, nullptr);

        // The order of the source, without moving a kept node out of the tree.
        for (int i = 0; i < (int) kept.size(); ++i)
        {
            // After the removal the target holds exactly the kept nodes; target [A2, A1] with kept
            // [A1, A2] moves A1 from 1 to 0.
            const auto current = target.indexOf (kept[(size_t) i]);

            if (current != i)
                target.moveChild (current, i, nullptr);
        }
    }

    void addParameterItems (juce::PopupMenu& menu, const juce::AudioProcessorParameterGroup& group, int& itemId)
    {
        for (const auto* node : group)
        {
            if (const auto* subGroup = node->getGroup())
            {
                juce::PopupMenu subMenu;
                addParameterItems (subMenu, *subGroup, itemId);
                menu.addSubMenu (subGroup->getName(), subMenu);
            }
            else if (const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (node->getParameter()))
            {
                // Pre-increment makes ids start at 1 and run on across sub-menus through the
                // shared counter; parameters without an id get no item.
                menu.addItem (++itemId, withId->getParameterID());
            }
        }
    }
}

//==============================================================================
ParameterIdMap::ParameterIdMap (juce::AudioProcessor& p) : processor (&p) {}

void ParameterIdMap::rebuild()
{
    // Entries are added or overwritten, keyed by id; of two parameters with one id, the later one
    // wins.
    for (auto* parameter : processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            parameters[ranged->getParameterID()] = ranged;
}

juce::RangedAudioParameter* ParameterIdMap::findParameter (const juce::String& parameterId) const
{
    const auto found = parameters.find (parameterId);
    return found != parameters.end() ? found->second : nullptr;
}

juce::StringArray ParameterIdMap::getParameterIds() const
{
    juce::StringArray ids;

    for (const auto& entry : parameters)
        ids.add (entry.second->getParameterID());

    return ids;
}

void ParameterIdMap::setValuesFromTree (const juce::ValueTree& tree)
{
    // Rebuilt first so parameters added since construction are found.
    rebuild();

    for (const auto& child : tree)
    {
        // Children that are not "PARAM", or lack "id" or "value", are skipped; unknown ids are
        // ignored below.
        if (! child.hasType (IDs::param) || ! child.hasProperty (IDs::id) || ! child.hasProperty (IDs::value))
            continue;

        if (auto* parameter = findParameter (child[IDs::id].toString()))
        {
            const auto& range = parameter->getNormalisableRange();
            const auto plain = (float) (double) child[IDs::value];
            // A stored 2.4 with step 1 on 0..4 becomes 2, then 0.5; setValueNotifyingHost also
            // notifies listeners such as the attachments.
            parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (plain)));
        }
    }
}

void ParameterIdMap::storeValuesIntoTree (juce::ValueTree& tree)
{
    rebuild();

    for (const auto& [id, parameter] : parameters)
    {
        const auto value = plainValueOf (*parameter);

        // Only "PARAM" children are read back on restore, so only they may hold a value:
        // another child that happens to carry the same "id" must not take it.
        auto child = tree.getChildWithProperty (IDs::id, parameter->getParameterID());

        // getChildWithProperty returns the first child of any type with that id; only when that
        // one is not "PARAM" is a "PARAM" child searched for.
        if (child.isValid() && ! child.hasType (IDs::param))
        {
            child = {};

            for (const auto& candidate : tree)
            {
                if (candidate.hasType (IDs::param) && candidate[IDs::id].toString() == parameter->getParameterID())
                {
                    child = candidate;
                    break;
                }
            }
        }

        if (child.isValid())
        {
            child.setProperty (IDs::value, value, nullptr);
        }
        else
        {
            juce::ValueTree entry (IDs::param);
            entry.setProperty (IDs::id, parameter->getParameterID(), nullptr);
            entry.setProperty (IDs::value, value, nullptr);
            tree.appendChild (entry, nullptr);
        }
    }
}

//==============================================================================
MidiParameterMapper::MidiParameterMapper (ProcessorState& state)
    : processorState (state)
{
    // Listens to the whole settings tree; ValueTree listeners also hear changes in sub-trees, so
    // any change to a mapping rebuilds the table.
    settings->getSettings().addListener (this);
}

MidiParameterMapper::~MidiParameterMapper()
{
    // The listener goes first so no rebuild runs while the table is cleared.
    settings->getSettings().removeListener (this);

    const juce::ScopedLock sl (lock);
    table.clear();
}

juce::ValueTree MidiParameterMapper::getMappingSettings()
{
    return settings->getSettings().getOrCreateChildWithName (IDs::mappings, nullptr);
}

void MidiParameterMapper::mapMidiController (int controllerNumber, const juce::String& parameterId)
{
    juce::ValueTree mapping (IDs::mapping);
    mapping.setProperty (IDs::cc, controllerNumber, nullptr);
    mapping.setProperty (IDs::parameter, parameterId, nullptr);
    // Appending fires valueTreeChildAdded, so the table follows at once.
    getMappingSettings().appendChild (mapping, nullptr);
}

void MidiParameterMapper::updateMappings()
{
    const auto mappings = getMappingSettings();
    // Built outside the lock and swapped in under it, so readers wait only for the swap.
    std::map<int, std::vector<juce::RangedAudioParameter*>> newTable;

    for (const auto& mapping : mappings)
    {
        const auto controller = readInteger (mapping[IDs::cc]);
        const auto parameterId = mapping[IDs::parameter].toString();

        // Controller 0 or below and empty ids are skipped; ids without a parameter drop out below,
        // and duplicate entries list a parameter twice.
        if (controller <= 0 || parameterId.isEmpty())
            continue;

        if (auto* parameter = processorState.findParameter (parameterId))
            newTable[controller].push_back (parameter);
    }

    const juce::ScopedLock sl (lock);
    table.swap (newTable);
}

std::vector<juce::RangedAudioParameter*> MidiParameterMapper::getParametersForController (int controllerNumber) const
{
    const juce::ScopedLock sl (lock);
    const auto found = table.find (controllerNumber);
    // A copy is returned, so the caller can use it after the lock is released.
    return found != table.end() ? found->second : std::vector<juce::RangedAudioParameter*>();
}

//==============================================================================
ProcessorState::ProcessorState (juce::AudioProcessor& p)
    : processor (p), parameterIdMap (p), midiMapper (*this)
{
    // Parameters are indexed before the mappings, because updateMappings resolves ids through
    // findParameter.
    parameterIdMap.rebuild();
    midiMapper.updateMappings();
}

ProcessorState::~ProcessorState() = default;

juce::StringArray ProcessorState::listParameterIds() const
{
    return parameterIdMap.getParameterIds();
}

juce::RangedAudioParameter* ProcessorState::findParameter (const juce::String& parameterId) const
{
    return parameterIdMap.findParameter (parameterId);
}

std::unique_ptr<juce::ButtonParameterAttachment> ProcessorState::createButtonAttachment (const juce::String& parameterId, juce::Button& button)
{
    // An unknown id yields an empty pointer, so the widget stays unattached.
    if (auto* parameter = findParameter (parameterId))
        return std::make_unique<juce::ButtonParameterAttachment> (*parameter, button);

    return {};
}

std::unique_ptr<juce::ComboBoxParameterAttachment> ProcessorState::createComboBoxAttachment (const juce::String& parameterId, juce::ComboBox& comboBox)
{
    if (auto* parameter = findParameter (parameterId))
        return std::make_unique<juce::ComboBoxParameterAttachment> (*parameter, comboBox);

    return {};
}

std::unique_ptr<juce::SliderParameterAttachment> ProcessorState::createSliderAttachment (const juce::String& parameterId, juce::Slider& slider)
{
    if (auto* parameter = findParameter (parameterId))
        return std::make_unique<juce::SliderParameterAttachment> (*parameter, slider);

    return {};
}

juce::PopupMenu ProcessorState::createParameterMenu() const
{
    juce::PopupMenu menu;
    int itemId = 0;
    addParameterItems (menu, processor.getParameterTree(), itemId);
    return menu;
}

juce::AudioProcessor* ProcessorState::getProcessor() const
{
    return &processor;
}

//==============================================================================
void ProcessorState::restoreFromMemory (const void* data, size_t size, juce::AudioProcessorEditor* editor)
{
    const auto loaded = juce::ValueTree::readFromData (data, size);

    // Unreadable data or a root of another type leaves the state, the parameters and the editor
    // size untouched.
    if (! loaded.isValid() || loaded.getType() != stateTree.getType())
        return;

    // Merged into the nodes there are, not swapped for new ones: values bound to
    // property paths keep referring to the live "Properties" node.
    mergeInto (stateTree, loaded);
    // Read from the merged tree. PARAM children absent from the loaded data were removed by the
    // merge, so their parameters keep their current values.
    parameterIdMap.setValuesFromTree (stateTree);

    int width = 0, height = 0;

    // The editor is resized only when a stored size was read.
    if (editor != nullptr && readLastEditorSize (width, height))
        editor->setSize (width, height);
}

void ProcessorState::saveToMemory (juce::MemoryBlock& block)
{
    // The current parameter values go into the tree first, so the written state carries them.
    parameterIdMap.storeValuesIntoTree (stateTree);

    // With false, the stream replaces the block's contents instead of appending to them.
    juce::MemoryOutputStream stream (block, false);
    stateTree.writeToStream (stream);
}

void ProcessorState::mapMidiController (int controllerNumber, const juce::String& parameterId)
{
    midiMapper.mapMidiController (controllerNumber, parameterId);
}

int ProcessorState::getLastController() const noexcept
{
    return midiMapper.getLastController();
}

void ProcessorState::publishPlayHead()
{
    // Each field goes to its own path, so values bound to these paths see the new numbers.
    valueForPropertyPath ("playhead:bpm") = bpm;
    valueForPropertyPath ("playhead:timeInSeconds") = timeInSeconds;
    valueForPropertyPath ("playhead:timeSigNumerator") = timeSigNumerator;
    valueForPropertyPath ("playhead:timeSigDenominator") = timeSigDenominator;
    valueForPropertyPath ("playhead:isPlaying") = isPlaying;
    valueForPropertyPath ("playhead:isRecording") = isRecording;
}

} // namespace tavrin
