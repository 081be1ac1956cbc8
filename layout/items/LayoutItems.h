#pragma once

/**
    Puts the item classes and looks of this library behind their names in the layout
    engine's standard tables, in place of the engine's stand-ins:

    - item types: "Slider" (SliderItem), "Label" (LabelItem), "ImageButton"
      (ImageButtonItem), "ProgressBar" (ProgressBarItem), "ToggleButton"
      (ToggleButtonItem), "TextButton" (TextButtonItem), "ComboBox" (ComboBoxItem),
      "XYDragComponent" (XYDraggerItem), "KeyboardComponent" (KeyboardItem),
      "DrumpadComponent" (DrumpadItem), "MidiLearn" (MidiLearnItem), "ListBox"
      (ListBoxItem), "WebBrowserComponent" (WebBrowserItem), "Plot" (PlotItem), "Meter"
      (LevelMeterItem);
    - looks: "CustomSliderLookAndFeel", "CustomSliderLookAndFeel_NoForeImage",
      "CustomProgressLookAndFeel", "CustomBarLookAndFeel", "CustomTextEditor", and the five standard looks of installStandardLooks()
      ("TavrinCrest", "Skeuomorphic", "LookAndFeel_V4", "LookAndFeel_V3", "LookAndFeel_V2").

    The equaliser display and the plot sources, which need the framework's DSP module,
    are installed by installAudioLayoutItems() (layout_audio_items).

    Call it once at start-up, before the first builder registers its standard item types
    and looks (GuiBuilder::registerStandardFactories, registerStandardLookAndFeels);
    builders that registered earlier keep what they had. Calling it again changes
    nothing. Message thread only.
*/
namespace tavrin
{

void installLayoutItems();

} // namespace tavrin
