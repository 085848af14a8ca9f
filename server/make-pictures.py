#!/usr/bin/env python3
"""Draws the placeholder pictures the local publisher serves: the chapter-13 pictures and the
cross-promotion banners. Each is a flat picture with a darker frame (PNG data; the game reads
pictures by their content, so the .jpg names hold PNG data too). Replace them with real art freely."""
import os, struct, zlib

def png(path, width, height, colour, frame=(0, 0, 0)):
    border = max(2, min(width, height) // 32)
    rows = []
    inner = bytes(colour) * (width - 2 * border)
    edge = bytes(frame) * border
    full = bytes(frame) * width
    for y in range(height):
        rows.append(b"\0" + (full if y < border or y >= height - border else edge + inner + edge))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)

here = os.path.dirname(os.path.abspath(__file__))
res = os.path.join(here, "resources", "sniper", "resources")
green, night = (70, 120, 80), (30, 40, 80)
for name in ["TV_bg_green", "TV_bg_night"]:
    for size in (512, 1024):
        png(os.path.join(res, f"{name}_{size}.jpg"), size, size, green if "green" in name else night)
for stem in ["TV_windowsOnly_green", "TV_antenaCrash_green", "TV_antenaCrash_night", "TV_antenaOK_green",
             "TV_antenaOK_night", "TV_poste_green", "TV_poste_night", "TV_TVon_green", "TV_TVon_night",
             "TV_windows_green", "TV_windows_night", "TV_TVnoise_01", "TV_TVnoise_02", "TV_TVnoise_03"]:
    colour = green if "green" in stem else night if "night" in stem else (128, 128, 128)
    for size in (512, 1024):
        png(os.path.join(res, f"{stem}_{size}.png"), size, size, colour)
promo = os.path.join(here, "crosspromo")
for campaign, colour in [("tidewalker", (20, 90, 160)), ("harbourlights", (200, 140, 40))]:
    for device, (w, h) in [("iphone", (320, 50)), ("ipad", (728, 90))]:
        png(os.path.join(promo, campaign, device, "banner.png"), w, h, colour)
    for device, (w, h) in [("iphone", (320, 480)), ("ipad", (768, 1024))]:
        png(os.path.join(promo, campaign, device, "interstitial.png"), w, h, colour)
