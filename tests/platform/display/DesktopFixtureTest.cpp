// The desktop fixture itself: a real X server with an EWMH window manager and a compositor, and OpenGL.
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWindow>
#include <gtest/gtest.h>

TEST(DesktopFixture, RunsOnXcbWithSoftwareOpenGL) {
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QOpenGLContext ctx;
    ASSERT_TRUE(ctx.create());
    QOffscreenSurface surface;
    surface.create();
    ASSERT_TRUE(ctx.makeCurrent(&surface));
    auto renderer = QString::fromLatin1(reinterpret_cast<const char*>(ctx.functions()->glGetString(GL_RENDERER)));
    EXPECT_TRUE(renderer.contains(QStringLiteral("llvmpipe"))) << renderer.toStdString();
    ctx.doneCurrent();
}
