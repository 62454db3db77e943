// The store's side of the renderer's HD link: the drawing device's texture
// maker, and a link over a chosen texture maker and decoder.
#pragma once
#include "render/hd_assets.h"
#include "render/hd_link.h"

// Textures for HD art on the device and its immediate context (on Direct3D 11
// an ID3D11Device* and ID3D11DeviceContext*, not owned): premultiplied RGBA8
// with a full mip chain, handed out as shader-resource views. It makes nothing
// without a device. The caller owns it.
HdTextureSink* hd_texture_sink_make(void* device, void* context);

// A link whose store makes textures through `sink` (not owned, must outlive
// the link; null: the device's maker, made at init) and decodes with
// `decoder` (empty: the platform codecs). The caller owns it.
HdLink* hd_link_make_over(HdTextureSink* sink, HdDecoder decoder);
