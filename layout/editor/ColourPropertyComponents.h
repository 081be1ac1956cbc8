#pragma once

#include "layout/editor/StylePropertyComponent.h"
#include "layout/engine/MouseLambdas.h"
#include "layout/engine/StyleGradient.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace tavrin
{

//==============================================================================
/**
    A colour selector that remembers 32 swatches in the layout editor's properties file
    (key "swatches"): loaded when it is made, saved when it is destroyed, so every colour
    panel the designer opens offers the swatches the last one closed with.

    @see EditorProperties
*/
class SwatchColourSelector  : public juce::ColourSelector
{
public:
    SwatchColourSelector();
    ~SwatchColourSelector() override;

    int getNumSwatches() const override                              { return (int) swatches.size(); }
    juce::Colour getSwatchColour (int index) const override;
    void setSwatchColour (int index, const juce::Colour& colour) override;

    void loadSwatches();
    void saveSwatches();

    static constexpr int numSwatches = 32;

private:
    juce::ApplicationProperties properties;
    std::vector<juce::Colour> swatches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwatchColourSelector)
};

//==============================================================================
/**
    Edits a colour property as colour text ("ff30333c", "red", "$accent"). The label shows
    the colour itself as its background; "V" offers the current palette's colour names
    (written as "$name"); a click on the label opens a colour panel in a call-out box,
    whose every change writes the colour as eight hex digits into the node.
*/
class StyleColourPropertyComponent  : public StylePropertyComponent,
                                      private juce::Value::Listener,
                                      private juce::ChangeListener
{
public:
    StyleColourPropertyComponent (GuiBuilder& builder, const juce::Identifier& property, const juce::ValueTree& node);
    ~StyleColourPropertyComponent() override;

    //==============================================================================
    /** The "X" button and the selector with swatches. */
    class ColourPanel  : public juce::Component
    {
    public:
        using ColourSelectorWithSwatches = SwatchColourSelector;

        explicit ColourPanel (juce::Colour startColour);
        void resized() override;

        juce::TextButton closeButton { "X" };
        ColourSelectorWithSwatches selector;
    };

    //==============================================================================
    void resized() override;
    void refresh() override;

    void openColourPanel();
    void showPaletteMenu();

    /** The palette menu as showPaletteMenu shows it. */
    juce::PopupMenu makePaletteMenu();

    /** Writes the open panel's colour into the node. */
    void colourPicked();

    /** Shows the label's colour as its background. */
    void showColourInLabel();

    juce::Label* getLabel() const noexcept          { return dynamic_cast<juce::Label*> (editor.get()); }
    juce::TextButton& getPaletteButton() noexcept   { return paletteButton; }
    ColourPanel* getOpenPanel() const noexcept      { return dynamic_cast<ColourPanel*> (openPanel.getComponent()); }

private:
    void valueChanged (juce::Value&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void labelEdited();

    MouseLambdas mouseHook;
    juce::Component::SafePointer<juce::Component> openPanel;
    juce::TextButton paletteButton { "V" };
};

//==============================================================================
/**
    Edits "background-gradient" as gradient text. A click on the label opens a gradient
    panel (type, angle, colour stops on a stop bar, a selector with swatches); every edit
    in it writes the whole gradient text into the node.
*/
class StyleGradientPropertyComponent  : public StylePropertyComponent,
                                        private juce::Value::Listener,
                                        private juce::ChangeListener
{
public:
    StyleGradientPropertyComponent (GuiBuilder& builder, const juce::Identifier& property, const juce::ValueTree& node);
    ~StyleGradientPropertyComponent() override;

    //==============================================================================
    class GradientPanel  : public juce::Component
    {
    public:
        using ColourSelectorWithSwatches = SwatchColourSelector;

        /** The bar under the panel: a preview of the gradient with a marker per stop.
            Double-click adds a stop (or removes an inner one), drag moves one. */
        class GradientStopSelect  : public juce::Component
        {
        public:
            explicit GradientStopSelect (GradientPanel& owner) : panel (owner) {}

            /** The stop within 3 pixels of x (ascending position order), or -1. */
            int findStopAt (float x) const;

            void mouseMove (const juce::MouseEvent&) override;
            void mouseDown (const juce::MouseEvent&) override;
            void mouseDrag (const juce::MouseEvent&) override;
            void mouseUp (const juce::MouseEvent&) override;
            void mouseDoubleClick (const juce::MouseEvent&) override;
            void paint (juce::Graphics&) override;

            int selectedStop = 0;

        private:
            float positionAt (float x) const;
            void selectStop (int index);

            GradientPanel& panel;
            int draggedStop = -1;
        };

        explicit GradientPanel (StyleGradient& gradient);

        void paint (juce::Graphics&) override;
        void resized() override;

        StyleGradient& gradient;
        juce::TextButton closeButton { "X" };
        juce::ComboBox typeMenu;
        juce::Slider angleSlider { juce::Slider::LinearHorizontal, juce::Slider::TextBoxLeft };
        ColourSelectorWithSwatches selector;
        GradientStopSelect stopBar { *this };
    };

    //==============================================================================
    void refresh() override;
    void openGradientPanel();

    /** The open panel's edit reaches the node. */
    void gradientEdited();

    const StyleGradient& getGradient() const noexcept   { return gradient; }
    juce::Label* getLabel() const noexcept               { return dynamic_cast<juce::Label*> (editor.get()); }
    GradientPanel* getOpenPanel() const noexcept         { return dynamic_cast<GradientPanel*> (openPanel.getComponent()); }

private:
    void valueChanged (juce::Value&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void labelEdited();

    MouseLambdas mouseHook;
    juce::Component::SafePointer<juce::Component> openPanel;
    StyleGradient gradient;
};

} // namespace tavrin
