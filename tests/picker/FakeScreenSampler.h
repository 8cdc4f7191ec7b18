/*
 * Stands in for the real screen, mouse and keyboard so that picker tests run on known pixels. A
 * test sets the public fields, the code under test reads them through the ScreenSampler interface,
 * and calls that take or give back a hold leave their traces in other fields for the test to
 * check.
 */
#pragma once
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "picker/ScreenSampler.h"

// A screen of our own: a picture to read from, a pointer the test moves, and a record of the
// holds taken and given back.
struct FakeScreenSampler : ScreenSampler
{
    FakeScreenSampler()
    {
        // QImage leaves newly allocated pixels uninitialised, so a test that paints nothing needs
        // this fill to read black.
        screen.fill(Qt::black);
    }

    bool screenReadable() const override { return readable; }
    QPoint cursorPos() const override { return cursor; }
    QSize screenSize() const override { return screen.size(); }
    QImage grab(const QRect &rect) override
    {
        // Recorded before the failure check, so refused grabs are listed too.
        grabbed << rect;
        if (!readable || grabsFail)
            return {};
        QImage part(rect.size(), QImage::Format_RGB32);
        // A rect reaching past the picture keeps its full size, with black outside.
        part.fill(Qt::black);
        QPainter painter(&part);
        painter.drawImage(QPoint(0, 0), screen, rect);
        return part;
    }
    Qt::MouseButtons mouseButtons() const override { return buttons; }
    void capturePointer(QWidget *tool, const QCursor &shape) override
    {
        pointerTool = tool;
        pointerShape = shape;
    }
    void releasePointer() override { pointerTool.clear(); }
    void holdKeys(QWidget *window) override
    {
        ++holds;
        keyWindow = window;
        held = true;
    }
    void releaseKeys() override
    {
        ++releases;
        held = false;
        keyWindow.clear();
    }
    bool keysHeld() const override { return held; }

    QImage screen{1280, 1024, QImage::Format_RGB32};
    QPoint cursor{0, 0};
    bool readable = true;
    bool grabsFail = false;
    Qt::MouseButtons buttons = Qt::LeftButton;
    QList<QRect> grabbed;
    QPointer<QWidget> pointerTool;
    QCursor pointerShape;
    QPointer<QWidget> keyWindow;
    bool held = false;
    int holds = 0;
    int releases = 0;
};
