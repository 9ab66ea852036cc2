#pragma once

// The effect the Direct3D 10 renderer draws with, in the compat layer's
// effect description: one vertex program (position x View x Projection, the
// texture coordinate mapped into TexValues' window) and three pixel
// programs: the bilinear, clamped sample times SpriteColor ("RenderDDS"),
// the same with the sample's red and blue exchanged for textures made from
// 0xAARRGGBB pixels ("RenderRaw"), and SpriteColor alone ("RenderNoTex").

namespace kesto {

inline constexpr char kDirect3D10Effect[] = "kesto-effect 1\n"
                                            "cbuffer LayerData Projection:float4x4\n"
                                            "cbuffer SpriteData View:float4x4 TexValues:float4 SpriteColor:float4\n"
                                            "texture Texture\n"
                                            "sampler samLinear linear clamp\n"
                                            "input POSITION:float3 TEXCOORD:float2\n"
                                            "technique RenderDDS sampled\n"
                                            "technique RenderRaw sampled-exchanged\n"
                                            "technique RenderNoTex colour\n";

} // namespace kesto
