#pragma once

/**
    Puts the engine's five general-purpose looks behind their names in the layout engine's
    standard look table, in place of the engine's stand-ins:

    - "TavrinCrest": tavrin::LookAndFeel, the default look of every item;
    - "Skeuomorphic": tavrin::Skeuomorphic;
    - "LookAndFeel_V4", "LookAndFeel_V3", "LookAndFeel_V2": tavrin::JuceLookAndFeel_V4,
      _V3 and _V2.

    installLayoutItems() calls it; call it directly only where the looks are wanted
    without the items. Like that function it must run before the first builder registers
    its standard looks; calling it again changes nothing. Message thread only.
*/
namespace tavrin
{

void installStandardLooks();

} // namespace tavrin
