runwad C:\GAMES\DOOM2 C:\KALDO params 0 doom2
