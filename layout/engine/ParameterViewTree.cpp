/*
 * Builds a layout ValueTree with one control per parameter, walking the processor's group tree
 * recursively so nested groups become nested captioned views.
 */
#include "layout/engine/ParameterViewTree.h"

#include "layout/engine/Vocabulary.h"

namespace tavrin
{

juce::ValueTree makeParameterViewTree (const juce::AudioProcessorParameterGroup& parameterTree)
{
    juce::ValueTree view (IDs::view);
    view.setProperty (IDs::className, "parameters nomargin", nullptr);
    makeParameterItems (view, parameterTree);
    return view;
}

void makeParameterItems (juce::ValueTree parent, const juce::AudioProcessorParameterGroup& group)
{
    for (const auto* node : group)
    {
        if (const auto* subGroup = node->getGroup())
        {
            juce::ValueTree view (IDs::view);
            view.setProperty (IDs::caption, subGroup->getName(), nullptr);
            view.setProperty (IDs::className, "group", nullptr);
            // The sub-view is filled before it is appended to its parent.
            makeParameterItems (view, *subGroup);
            parent.appendChild (view, nullptr);
            continue;
        }

        auto* parameter = node->getParameter();

        if (parameter == nullptr)
            continue;

        // Only choice and boolean parameters get their own widget types; int, float and any other
        // ranged type becomes a slider.
        const auto& type = dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr ? IDs::comboBox
                         : dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr   ? IDs::toggleButton
                                                                                              : IDs::slider;
        juce::ValueTree item (type);
        // The name is asked for with a length limit of 1024 characters.
        item.setProperty (IDs::caption, parameter->getName (1024), nullptr);

        // A parameter without an id gets no "parameter" property, so its item stays unbound.
        if (const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameter))
            item.setProperty (IDs::parameter, withId->getParameterID(), nullptr);

        parent.appendChild (item, nullptr);
    }
}

} // namespace tavrin
