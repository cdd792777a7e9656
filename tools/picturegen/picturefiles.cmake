# Every file the picture generator writes, as resource paths under its output folder.
set(SENTREL_GENERATED_PICTURES
    PNG/battlefield2 PNG/gamespy PNG/tamsel PNG/alphacontrol JPG/background JPG/A0 JPG/A1 JPG/A2 JPG/A3
    JPG/A4 JPG/A5 JPG/A6 JPG/A7 JPG/A8 JPG/A9 JPG/K0 JPG/K1 JPG/K2 JPG/K3 JPG/K4 JPG/K5 JPG/K6 JPG/M0
    JPG/M1 JPG/M2 JPG/M3 JPG/M4 JPG/M5 JPG/M6 JPG/M10 JPG/M11 JPG/M12 JPG/M100 JPG/M101 JPG/M102
    JPG/M103 JPG/M105 JPG/M110 JPG/M300 JPG/M301 JPG/M302 JPG/M303 JPG/M304 JPG/M305 JPG/M306 JPG/M307
    JPG/M601 JPG/SF0 JPG/SF1 JPG/SF2 JPG/T5 JPG/T6 JPG/T7 JPG/T8 JPG/V0 JPG/V1 JPG/V2 JPG/V3 JPG/V4
    JPG/V6 JPG/W0 JPG/W1 JPG/W2 JPG/W3 JPG/W4 JPG/W5 JPG/W6 JPG/W7 JPG/W8 JPG/W9 JPG/W10 JPG/W11 JPG/W12
    imagelists/icons/13 imagelists/icons/14 imagelists/icons/15 imagelists/icons/16 imagelists/icons/17
    imagelists/icons/18 imagelists/icons/19 imagelists/icons/20 imagelists/icons/21 imagelists/icons/22
    imagelists/icons/23 imagelists/icons/24 imagelists/icons/25 imagelists/icons/26 imagelists/icons/27
    imagelists/icons/28 imagelists/icons/29 imagelists/icons/30 imagelists/icons/31 imagelists/icons/32
    imagelists/icons/33 imagelists/icons/34 imagelists/icons/35 imagelists/icons/36 imagelists/icons/37
    imagelists/icons/38 imagelists/icons/39 imagelists/icons/46 imagelists/icons/47 imagelists/icons/48
    imagelists/ranks/0 imagelists/ranks/1 imagelists/ranks/2 imagelists/ranks/3 imagelists/ranks/4
    imagelists/ranks/5 imagelists/ranks/6 imagelists/ranks/7 imagelists/ranks/8 imagelists/ranks/9
    imagelists/ranks/10 imagelists/ranks/11 imagelists/ranks/12 imagelists/ranks/13 imagelists/ranks/14
    imagelists/ranks/15 imagelists/ranks/16 imagelists/ranks/17 imagelists/ranks/18 imagelists/ranks/19
    imagelists/ranks/20 imagelists/ranks/21 imagelists/menu/0 imagelists/menu/1 imagelists/menu/2
    imagelists/menu/3 imagelists/menu/6 imagelists/defaultimages/0
    ribbongame/ribbon1 ribbongame/ribbon2 ribbongame/ribbon3 ribbongame/ribbon4 ribbongame/ribbon5
    ribbongame/ribbon6 ribbongame/ribbon7 ribbongame/ribbon8 ribbongame/ribbon9 ribbongame/ribbon10
    ribbongame/ribbon11 ribbongame/ribbon12 ribbongame/ribbon13 ribbongame/ribbon14 ribbongame/ribbon15
    ribbongame/ribbon16 ribbongame/ribbon17 ribbongame/ribbon18 ribbongame/ribbon19 ribbongame/gold
    ribbongame/silver ribbongame/bronze
)
