#!/usr/bin/env python3
"""Prints candidate emoji for the symbol library: everyday objects in the
order office, money, household, food, vehicles, tools, leisure. Format:
codepoint (hex) TAB English name."""
import unicodedata

RANGES = [
    (0x1F4B0, 0x1F4B9),  # money
    (0x1F4BC, 0x1F4DD),  # office: briefcase .. memo
    (0x1F4DE, 0x1F4FF),  # phone, tv, radio, camera
    (0x1F50B, 0x1F52E),  # battery, plug, lock, key, bell, tools
    (0x1F526, 0x1F52B),
    (0x1F56F, 0x1F570),  # candle, clock
    (0x1F5A5, 0x1F5A8),  # computer, printer
    (0x1F5C2, 0x1F5C4),  # card index, file cabinet
    (0x1F5D1, 0x1F5D3),  # waste basket, calendar
    (0x1F6CB, 0x1F6D2),  # couch, bed, shopping
    (0x1F9F0, 0x1F9FF),  # toolbox .. nazar
    (0x1FA91, 0x1FAA8),  # chair .. rock
    (0x1F345, 0x1F37F),  # food and drink
    (0x1F950, 0x1F96F),
    (0x1F9C0, 0x1F9CB),
    (0x1F32D, 0x1F32F),
    (0x1F680, 0x1F6A4),  # vehicles
    (0x1F6B2, 0x1F6B2),
    (0x1F6F4, 0x1F6FC),
    (0x1F3A0, 0x1F3CA),  # leisure
    (0x1F3CF, 0x1F3D3),
    (0x1F3F8, 0x1F3FA),
    (0x26BD, 0x26BE),
    (0x1F93F, 0x1F94F),
    (0x1F3E0, 0x1F3F0),  # buildings
    (0x1F48D, 0x1F48E),  # ring, gem
    (0x1F451, 0x1F462),  # clothing
    (0x1F9E2, 0x1F9E6),
    (0x1F436, 0x1F43D),  # pets and animals
    (0x1F331, 0x1F344),  # plants
]

# signs rather than objects
EXCLUDED = set(range(0x1F4F3, 0x1F4F7)) | set(range(0x1F519, 0x1F525)) | {0x1F4DB, 0x1F4AF}

seen = set(EXCLUDED)
for first, last in RANGES:
    for cp in range(first, last + 1):
        if cp in seen:
            continue
        seen.add(cp)
        try:
            name = unicodedata.name(chr(cp))
        except ValueError:
            continue
        print(f"{cp:X}\t{name.lower()}")
