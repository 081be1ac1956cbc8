// Decorations as they reach the screen: items rendered into an image with the software
// renderer, pixels read back.

#include "BuilderFixture.h"

#include "layout/engine/ResourceProvider.h"

namespace tavrin::test
{
namespace
{

using Rect = juce::Rectangle<int>;

// One 100 x 100 item filling a "contents" root. A "Blank" item's widget paints nothing,
// so every pixel is the decoration's.
struct Rendered
{
    explicit Rendered (const juce::String& attributes, const juce::String& element = "Blank",
                       const juce::String& children = {})
        : panel (layoutWith ("display=\"contents\"", "<" + element + " id=\"item\" " + attributes + ">" + children
                                                       + "</" + element + ">"),
                 100, 100, registerBlankItem)
    {
        image = panel.parent.createComponentSnapshot (panel.parent.getLocalBounds(), true, 1.0f);
    }

    juce::Colour at (int x, int y) const   { return image.getPixelAt (x, y); }

    /** True when some pixel of the area is not transparent. */
    bool anyPaintedIn (Rect area) const
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (at (x, y).getAlpha() > 0)
                    return true;

        return false;
    }

    Rect widgetBounds()   { return panel.widgetBounds ("item"); }

    BuiltPanel panel;
    juce::Image image;
};

void expectColour (juce::Colour actual, juce::uint32 expected, const char* what, int tolerance = 2)
{
    const juce::Colour e (expected);
    EXPECT_NEAR (actual.getAlpha(), e.getAlpha(), tolerance) << what;
    EXPECT_NEAR (actual.getRed(), e.getRed(), tolerance) << what;
    EXPECT_NEAR (actual.getGreen(), e.getGreen(), tolerance) << what;
    EXPECT_NEAR (actual.getBlue(), e.getBlue(), tolerance) << what;
}

TEST (Decoration, NothingSetPaintsNothing)
{
    Rendered r ("");
    EXPECT_FALSE (r.anyPaintedIn ({ 0, 0, 100, 100 }));
    EXPECT_EQ (r.widgetBounds(), Rect (0, 0, 100, 100));
}

TEST (Decoration, MarginBackgroundAndRadius)
{
    // Without a radius the whole item is filled, margin included.
    Rendered square ("margin=\"10\" background-color=\"red\"");
    expectColour (square.at (2, 2), 0xffff0000, "margin without radius");
    expectColour (square.at (50, 50), 0xffff0000, "centre");
    EXPECT_EQ (square.widgetBounds(), Rect (10, 10, 80, 80));

    // With one, only the rounded box inside the margin.
    Rendered rounded ("margin=\"10\" background-color=\"red\" radius=\"1\"");
    EXPECT_EQ (rounded.at (2, 2).getAlpha(), 0);
    EXPECT_EQ (rounded.at (50, 5).getAlpha(), 0);
    expectColour (rounded.at (12, 50), 0xffff0000, "inside the margin");

    // Padding shrinks the widget's area further; the decoration does not change.
    Rendered padded ("margin=\"10\" padding=\"5 15\" background-color=\"red\"");
    EXPECT_EQ (padded.widgetBounds(), Rect (25, 15, 50, 70));
}

TEST (Decoration, Borders)
{
    // Without a radius: a whole-pixel outline on the item's outer edge.
    Rendered plain ("border=\"1.4\" margin=\"6\"");
    expectColour (plain.at (0, 50), 0xffc0c0c0, "left edge");
    expectColour (plain.at (99, 50), 0xffc0c0c0, "right edge");
    expectColour (plain.at (50, 0), 0xffc0c0c0, "top edge");
    EXPECT_EQ (plain.at (1, 50).getAlpha(), 0);

    // With a radius: a rounded outline along the margin box, in the border colour.
    Rendered rounded ("border=\"2\" radius=\"4\" margin=\"5\" border-color=\"ff00ff00\"");
    expectColour (rounded.at (5, 50), 0xff00ff00, "outline on the margin box", 40);
    EXPECT_EQ (rounded.at (1, 50).getAlpha(), 0);
    EXPECT_EQ (rounded.at (9, 50).getAlpha(), 0);
    EXPECT_EQ (rounded.at (0, 0).getAlpha(), 0);
}

TEST (Decoration, CaptionPlacement)
{
    const juce::String caption ("caption=\"Gain\" caption-size=\"20\" caption-color=\"ffffffff\" ");

    // Top and bottom take a strip of the caption size; the text sits in it.
    {
        Rendered top (caption + "caption-placement=\"centred-top\"");
        EXPECT_EQ (top.widgetBounds(), Rect (0, 20, 100, 80));
        EXPECT_TRUE (top.anyPaintedIn ({ 0, 0, 100, 20 }));
        EXPECT_FALSE (top.anyPaintedIn ({ 0, 20, 100, 80 }));
    }
    {
        Rendered bottom (caption + "caption-placement=\"centred-bottom\"");
        EXPECT_EQ (bottom.widgetBounds(), Rect (0, 0, 100, 80));
        EXPECT_TRUE (bottom.anyPaintedIn ({ 0, 80, 100, 20 }));
        EXPECT_FALSE (bottom.anyPaintedIn ({ 0, 0, 100, 80 }));
    }
    {
        // A vertical edge wins over left or right.
        Rendered topLeft (caption + "caption-placement=\"top-left\"");
        EXPECT_EQ (topLeft.widgetBounds(), Rect (0, 20, 100, 80));
        EXPECT_FALSE (topLeft.anyPaintedIn ({ 60, 0, 40, 100 }));
    }
    {
        // Left: as wide as the text, which is drawn there and nowhere else.
        Rendered left (caption + "caption-placement=\"centred-left\"");
        const auto widget = left.widgetBounds();
        EXPECT_GT (widget.getX(), 10);
        EXPECT_LT (widget.getX(), 60);
        EXPECT_EQ (widget.getRight(), 100);
        EXPECT_EQ (widget.getHeight(), 100);
        EXPECT_TRUE (left.anyPaintedIn ({ 0, 0, widget.getX(), 100 }));
        EXPECT_FALSE (left.anyPaintedIn ({ widget.getX(), 0, 100 - widget.getX(), 100 }));
    }
    {
        // Centred: written over the widget, which keeps the whole box.
        Rendered centred (caption + "caption-placement=\"centred\"");
        EXPECT_EQ (centred.widgetBounds(), Rect (0, 0, 100, 100));
        EXPECT_TRUE (centred.anyPaintedIn ({ 0, 0, 100, 100 }));
    }
    {
        // A name outside the table takes no room and shows nothing.
        Rendered unknown (caption + "caption-placement=\"middle\"");
        EXPECT_EQ (unknown.widgetBounds(), Rect (0, 0, 100, 100));
        EXPECT_FALSE (unknown.anyPaintedIn ({ 0, 0, 100, 100 }));
    }
}

TEST (Decoration, BackgroundGradient)
{
    // Angle 0 runs from the top edge to the bottom edge.
    Rendered down ("background-color=\"red\" background-gradient=\"linear-gradient(0,0% ff000000,100% ffffffff)\"");
    EXPECT_LT (down.at (50, 1).getBrightness(), 0.1f);
    EXPECT_GT (down.at (50, 98).getBrightness(), 0.9f);
    EXPECT_NEAR (down.at (50, 50).getBrightness(), 0.5f, 0.05f);
    EXPECT_EQ (down.at (50, 50).getRed(), down.at (50, 50).getBlue());   // the gradient, not the red colour

    // An angle of 90 runs from the right edge to the left edge.
    Rendered across ("background-gradient=\"linear-gradient(90,0% ff000000,100% ffffffff)\"");
    EXPECT_LT (across.at (98, 50).getBrightness(), 0.1f);
    EXPECT_GT (across.at (1, 50).getBrightness(), 0.9f);
}

TEST (Decoration, ContainerBackgroundIsPaintedOnce)
{
    // A see-through background looks the same in the padding and behind the children.
    Rendered translucent ("background-color=\"80ff0000\" padding=\"10\"", "View", "<Blank/>");
    EXPECT_NEAR (translucent.at (5, 5).getAlpha(), 0x80, 2);
    EXPECT_NEAR (translucent.at (50, 50).getAlpha(), 0x80, 2);

    Rendered opaque ("background-color=\"ff0000ff\" padding=\"10\"", "View", "<Blank/>");
    expectColour (opaque.at (5, 5), 0xff0000ff, "padding");
    expectColour (opaque.at (50, 50), 0xff0000ff, "behind the child");

}

//==============================================================================
// A 30 x 30 picture with a colour per part: corners of 8, edges and centre between.
struct PictureProvider  : public ResourceProvider
{
    PictureProvider()
    {
        juce::Image picture (juce::Image::ARGB, 30, 30, true);
        juce::Graphics g (picture);

        const auto fill = [&] (int x, int y, int w, int h, juce::uint32 colour)
        {
            g.setColour (juce::Colour (colour));
            g.fillRect (x, y, w, h);
        };

        fill (0, 0, 30, 30, 0xff00ff00);     // centre
        fill (8, 0, 14, 8, 0xff00ffff);      // top edge
        fill (0, 0, 8, 8, 0xffff0000);       // corners
        fill (22, 0, 8, 8, 0xff0000ff);
        fill (0, 22, 8, 8, 0xffffff00);
        fill (22, 22, 8, 8, 0xffff00ff);

        juce::MemoryOutputStream stream (png, false);
        juce::PNGImageFormat().writeImageToStream (picture, stream);
    }

    StoredResource findResource (const juce::String& name) const override
    {
        if (name == "parts_png")
            return { png.getData(), (int) png.getSize() };

        return {};
    }

    juce::StringArray listResourceNames() const override   { return { "parts_png" }; }

    juce::MemoryBlock png;
};

TEST (Decoration, BackgroundImageInNineParts)
{
    PictureProvider provider;
    setResourceProvider (&provider);

    {
        // Corners keep their 8 pixels, edges stretch along their length, the centre both ways.
        Rendered nine ("background-image=\"parts_png\" backgroundimage-corner=\"8\"");
        expectColour (nine.at (3, 3), 0xffff0000, "top-left corner");
        expectColour (nine.at (96, 3), 0xff0000ff, "top-right corner");
        expectColour (nine.at (3, 96), 0xffffff00, "bottom-left corner");
        expectColour (nine.at (96, 96), 0xffff00ff, "bottom-right corner");
        expectColour (nine.at (50, 3), 0xff00ffff, "top edge");
        expectColour (nine.at (50, 50), 0xff00ff00, "centre");
        expectColour (nine.at (11, 11), 0xff00ff00, "centre next to a corner");
    }

    {
        // The alpha makes only the picture see-through, not the colour beneath it.
        Rendered faded ("background-image=\"parts_png\" image-placement=\"stretch\" background-alpha=\"0.5\" "
                        "background-color=\"ff0000ff\"");
        expectColour (faded.at (50, 50), 0xff007f80, "half green over blue", 3);
    }

    setResourceProvider (nullptr);
}

} // namespace
} // namespace tavrin::test
