#pragma once

/**
    Puts the equaliser display ("EqComponent", EqComponentItem) behind its name in the
    layout engine's standard item table, in place of the engine's stand-in.

    It lives apart from installLayoutItems() because the display and the plot sources use
    the framework's DSP module: a program that never calls this links none of it. The
    control program calls it, so that every layout element it reads is the real one. Call
    it after or instead of installLayoutItems(),
    once at start-up, before the first builder registers its standard item types; calling
    it again changes nothing. Message thread only.

    @see installLayoutItems
*/
namespace tavrin
{

void installAudioLayoutItems();

} // namespace tavrin
