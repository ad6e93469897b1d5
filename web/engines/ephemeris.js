// Serves the Moshier ephemeris (npm "ephemeris", the browser-bundlable 2.x
// line) to the pages as window.Ephemeris: getAllPlanets(date, lon, lat,
// height) and getPlanet(name, date, lon, lat, height).
import ephemeris from 'ephemeris';

window.Ephemeris = { getAllPlanets: ephemeris.getAllPlanets, getPlanet: ephemeris.getPlanet };
