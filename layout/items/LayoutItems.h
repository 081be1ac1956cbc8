#pragma once

/**
    Puts the item classes and looks of this library behind their names in the layout
    engine's standard tables, in place of the engine's stand-ins:

    - item types: "Slider" (SliderItem), "Label" (LabelItem), "ImageButton"
      (ImageButtonItem), "ProgressBar" (ProgressBarItem);
    - looks: "CustomSliderLookAndFeel", "CustomSliderLookAndFeel_NoForeImage",
      "CustomProgressLookAndFeel".

    Call it once at start-up, before the first builder registers its standard item types
    and looks (GuiBuilder::registerStandardFactories, registerStandardLookAndFeels);
    builders that registered earlier keep what they had. Calling it again changes
    nothing. Message thread only.
*/
namespace tavrin
{

void installLayoutItems();

} // namespace tavrin
