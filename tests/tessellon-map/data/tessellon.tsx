<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="tessellon" tilewidth="23" tileheight="23" tilecount="4" columns="4">
 <image source="tessellon-tiles.png" width="92" height="23"/>
</tileset>
