// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>

// A light outline that lets a picture read on a dark button face. The pictures are drawn for a light
// face: a black or dark green shape almost vanishes on a dark one. There the shape gets a one-pixel ring
// in a light colour around it, on the see-through pixels next to it; the picture itself stays as drawn.

// Whether Picture (Transparent marking its see-through pixels) needs the outline on Face: only on a dark
// face (one that white stands out from more than black), and only when the picture's edge, its shape's
// pixels next to the see-through ones, mostly stands less than 3:1 from the face.
bool NeedsOutline(const QImage &Picture, QRgb Transparent, const QColor &Face);

// Picture with every see-through pixel that touches its shape (the eight neighbours count) painted in
// Outline; the outermost ring of pixels stays as it is, so the see-through colour taken from a corner
// is kept. Pure: the same picture and colours give the same image.
QImage WithOutline(const QImage &Picture, QRgb Transparent, const QColor &Outline);

// The picture to show on Face: Picture itself, or WithOutline in Outline when NeedsOutline says so. The
// answer is kept for each picture and pair of colours, so that a repaint or a second button with the
// same picture costs a look-up. SourceKey and Index name the picture: the cacheKey of the strip it was
// cut from and its place there.
QImage PictureForFace(const QImage &Picture, QRgb Transparent, const QColor &Face, const QColor &Outline,
                      quint64 SourceKey, int Index);

// Outlined pictures made since the program started; tests watch it to see the cache at work.
int MadeOutlineCount();
