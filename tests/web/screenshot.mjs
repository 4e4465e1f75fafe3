// Writes the web page's two screenshots, at 1280×800 and 360×740 with a prefix
// typed, into DIR (scripts/screenshot).
//   node tests/web/screenshot.mjs DIR
import { launchBrowser, siteUrl, takeScreenshots } from './browser.mjs';

const dir = process.argv[2];
if (!dir) {
  console.error('usage: screenshot.mjs DIR');
  process.exit(2);
}
const browser = await launchBrowser();
try {
  for (const { path, session } of await takeScreenshots(browser, siteUrl(), dir)) {
    await session.close();
    console.log(path);
  }
} finally {
  await browser.close();
}
