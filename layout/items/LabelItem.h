#pragma once

#include "layout/engine/GuiItem.h"

namespace juce
{
    class ParameterAttachment;
    class RangedAudioParameter;
}

namespace tavrin
{

//==============================================================================
/**
    A juce::Label whose inline text editor gets its own left and top insets (4 and 4
    unless set). The insets apply to editors opened after they were set.

    @see LabelItem
*/
class CustomLabel  : public juce::Label
{
public:
    CustomLabel();
    ~CustomLabel() override;

    void setEditorInsets (int left, int top) noexcept     { editorLeft = left; editorTop = top; }
    int getEditorLeft() const noexcept                    { return editorLeft; }
    int getEditorTop() const noexcept                     { return editorTop; }

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    int editorLeft = 4, editorTop = 4;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLabel)
};

//==============================================================================
/**
    The layout element "Label": one CustomLabel whose text, justification, font size and
    editability come from the element, whose text can be shared through a property path,
    and whose text changes can run a trigger.

    Properties read through the stylesheet: "text", "justification" (a justification
    name; empty or unknown gives centred-left), "font-size", "editable" (single click
    opens the editor), "parameter", "value" (a property path), "editbox-topleft" (two
    integers, "left,top"), "ontext-change", and the colours "label-background",
    "label-outline", "label-text", "label-editing-background", "label-editing-outline",
    "label-editing-text".

    Configuration runs again and again (media changes, class changes, editing of the
    document), and it never writes a text over one that someone set: a label without a
    "value" path shows "text" at every configuration, but a label bound to a path shows
    the path's shared value, which "text" only starts while nobody has set it. So neither
    the label's own edits nor a program's writes to the path are lost when the layout is
    configured again. A text the program sets directly on an unbound label stays until
    the next configuration sets "text" again.

    "parameter" ties the label to a parameter of the GUI state before "value" binds it,
    so with both the label shows the shared value when configured, and configuring writes
    neither the parameter's text into the path nor the path's text into the parameter.
    Afterwards each parameter change shows in the label (and so in the shared value), and
    an edit goes to the parameter.

    Programs find the label by id and use it as a juce::Label:

    @code
    if (auto* tip = builder.findWidgetById<juce::Label> ("tipText"))
        tip->setText (tipText, juce::dontSendNotification);
    @endcode

    @see CustomLabel
*/
class LabelItem  : public GuiItem
{
public:
    LabelItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~LabelItem() override;

    //==============================================================================
    juce::Component* innerComponent() override;
    void applyProperties() override;
    std::vector<EditableProperty> editableProperties() override;

    CustomLabel& getLabel() noexcept                      { return label; }

private:
    void detachText();
    void bindText();
    void applyJustification();
    void applyEditorInsets();
    void tieToParameter (juce::RangedAudioParameter& parameter);

    CustomLabel label;

    // The property path the label's text is bound to, empty while it has its own text.
    juce::String boundPath;

    // The tie to the "parameter": the label shows the parameter's text and edits it. A
    // plain GUI state has no parameters, so it stays empty there.
    std::unique_ptr<juce::ParameterAttachment> parameterAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelItem)
};

} // namespace tavrin
